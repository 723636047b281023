/*
 * A settings dialog for one user. On its first tab the user ticks the letters and categories the
 * draws use and sets the display options: capital first letter, pauses, review of missed words and
 * presentation order. On its second tab the user sets the supports given after wrong answers. The
 * constructor reads every value from Config for the user's id, builds both tabs, then snapshots
 * state() into m_savedState, and isModified compares a fresh snapshot against it. save writes
 * everything in one Config::saveUser call and refreshes the snapshot only when that succeeds. A
 * close from the title bar goes through offerToSave, while Cancelar, and Aceptar once it has saved
 * with words available, set m_closing so closeEvent does not ask again.
 */
#include "configwidget.h"

#include "admin/prompts.h"
#include "data/category.h"
#include "data/changelog.h"
#include "data/config.h"
#include "data/database.h"
#include "data/language.h"
#include "data/letter.h"
#include "data/review.h"
#include "data/supports.h"
#include "data/user.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Added on top of the item's own default flags, so every entry can be selected, edited and ticked.
const Qt::ItemFlags entryFlags
    = Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;

// The id goes under Qt::UserRole so that save finds the letter or category by id, not by the shown
// text; the item is created with the list as its parent, so the list owns it.
void addEntry(QListWidget *list, const QString &name, int id, bool ticked)
{
    auto *item = new QListWidgetItem(name, list);
    item->setData(Qt::UserRole, id);
    item->setFlags(item->flags() | entryFlags);
    item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

// Shared by the four mark and unmark buttons.
void setAllChecked(QListWidget *list, Qt::CheckState state)
{
    for (int row = 0; row < list->count(); ++row)
        list->item(row)->setCheckState(state);
}

} // namespace

// With a null user the id is 0 and the name is empty; save refuses id 0, so such a dialog can be
// shown but never stores anything.
ConfigWidget::ConfigWidget(User::User *user, Language::Language *language,
                           Letter::LetterList *letters, Category::CategoryList *categories,
                           Config::Config *config, QWidget *parent)
    : QDialog(parent)
    , userId(user ? user->id : 0)
    , userName(user ? user->name : QString())
    , language(language)
    , letterList(letters)
    , categoryList(categories)
    , config(config)
{
    // CustomizeWindowHint drops the default title bar buttons, so only the close button remains.
    setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);

    auto *lettersLabel = new QLabel(tr("Letras"), this);
    auto *categoriesLabel = new QLabel(tr("Categorías"), this);
    auto *acceptButton = new QPushButton(tr("Aceptar"), this);
    auto *cancelButton = new QPushButton(tr("Cancelar"), this);
    auto *checkLettersButton = new QPushButton(tr("Marcar todas"), this);
    auto *uncheckLettersButton = new QPushButton(tr("Desmarcar todas"), this);
    auto *checkCategoriesButton = new QPushButton(tr("Marcar todas"), this);
    auto *uncheckCategoriesButton = new QPushButton(tr("Desmarcar todas"), this);
    acceptButton->setObjectName("acceptButton");
    cancelButton->setObjectName("cancelButton");
    checkLettersButton->setObjectName("checkLettersButton");
    uncheckLettersButton->setObjectName("uncheckLettersButton");
    checkCategoriesButton->setObjectName("checkCategoriesButton");
    uncheckCategoriesButton->setObjectName("uncheckCategoriesButton");

    firstCapsBox = new QCheckBox(tr("Mostrar la primera letra de la palabra en mayúscula"), this);
    firstCapsBox->setObjectName("firstCapsBox");
    // With no config the box stays unticked, and any nonzero stored value ticks it.
    firstCapsBox->setChecked(config && config->value("first-caps", userId) != 0);
    stopMotionBox = new QCheckBox(
        tr("Mostrar la imagen, el video y la palabra con pausas entre ellos"), this);
    stopMotionBox->setObjectName("stopMotionBox");
    stopMotionBox->setChecked(config && config->value("stop-motion", userId) != 0);
    // On for a new user: only a row that says 0 turns it off.
    reviewBox = new QCheckBox(tr("Repasar las palabras falladas"), this);
    reviewBox->setObjectName("reviewBox");
    reviewBox->setChecked(Review::isOn(config, userId));

    showOrderLabel = new QLabel(tr("Orden de presentación de los elementos"), this);
    showOrderBox = new QComboBox(this);
    showOrderBox->setObjectName("showOrderBox");
    const QStringList orders = {tr("Palabra, imagen, video"), tr("Palabra, video, imagen"),
                                tr("Imagen, palabra, video"), tr("Imagen, video, palabra"),
                                tr("Video, palabra, imagen"), tr("Video, imagen, palabra")};
    // Each entry carries Config::showOrderCode(index) as its data, but save stores currentIndex,
    // so the stored value is the position in this list.
    for (int index = 0; index < orders.size(); ++index)
        showOrderBox->addItem(orders.at(index), Config::Config::showOrderCode(index));
    // With no config the stored order reads as 0, the first entry.
    const int storedOrder = config ? config->value("show-order", userId) : 0;
    // Any value outside the six entries reads as the last order ("viw") everywhere else.
    const bool known = storedOrder >= 0 && storedOrder < orders.size();
    // For example, a stored 9 or -1 selects index 5, "Video, imagen, palabra".
    showOrderBox->setCurrentIndex(known ? storedOrder : orders.size() - 1);

    lettersList = new QListWidget(this);
    lettersList->setObjectName("lettersList");
    categoriesList = new QListWidget(this);
    categoriesList->setObjectName("categoriesList");
    // Both lists must be filled before the snapshot at the end of the constructor, or the first
    // tick would not count as a change.
    fillLetters();
    fillCategories();

    for (QPushButton *button :
         {checkLettersButton, uncheckLettersButton, checkCategoriesButton, uncheckCategoriesButton})
        button->setFixedSize(150, 25);
    acceptButton->setFixedSize(100, 25);
    cancelButton->setFixedSize(100, 25);

    // The mark and unmark buttons change only the widgets; nothing is stored until Aceptar.
    connect(checkLettersButton, &QPushButton::clicked, this, &ConfigWidget::checkAllLetters);
    connect(uncheckLettersButton, &QPushButton::clicked, this, &ConfigWidget::uncheckAllLetters);
    connect(checkCategoriesButton, &QPushButton::clicked, this, &ConfigWidget::checkAllCategories);
    connect(uncheckCategoriesButton, &QPushButton::clicked, this,
            &ConfigWidget::uncheckAllCategories);
    connect(acceptButton, &QPushButton::clicked, this, &ConfigWidget::slotDoIt);
    connect(cancelButton, &QPushButton::clicked, this, &ConfigWidget::slotCloseIt);

    auto *optionsRow = new QHBoxLayout;
    optionsRow->addWidget(firstCapsBox);
    optionsRow->addWidget(stopMotionBox);
    optionsRow->addWidget(reviewBox);

    auto *showOrderBlock = new QVBoxLayout;
    showOrderBlock->addWidget(showOrderLabel);
    showOrderBlock->addWidget(showOrderBox);

    auto *lettersHeader = new QHBoxLayout;
    lettersHeader->addWidget(lettersLabel);
    lettersHeader->addWidget(checkLettersButton);
    lettersHeader->addWidget(uncheckLettersButton);
    auto *lettersColumn = new QVBoxLayout;
    lettersColumn->addLayout(lettersHeader);
    lettersColumn->addWidget(lettersList);

    auto *categoriesHeader = new QHBoxLayout;
    categoriesHeader->addWidget(categoriesLabel);
    categoriesHeader->addWidget(checkCategoriesButton);
    categoriesHeader->addWidget(uncheckCategoriesButton);
    auto *categoriesColumn = new QVBoxLayout;
    categoriesColumn->addLayout(categoriesHeader);
    categoriesColumn->addWidget(categoriesList);

    auto *listsRow = new QHBoxLayout;
    listsRow->addLayout(lettersColumn);
    listsRow->addLayout(categoriesColumn);

    // The draws read an empty selection as no filter at all; say so where the ticks are.
    auto *emptyMeansAllLabel
        = new QLabel(tr("Si no marca ninguna letra, se usan todas; si no marca ninguna categoría, "
                        "se usan todas."),
                     this);
    emptyMeansAllLabel->setObjectName("emptyMeansAllLabel");
    emptyMeansAllLabel->setWordWrap(true);

    auto *buttonsRow = new QHBoxLayout;
    buttonsRow->addWidget(acceptButton);
    buttonsRow->addWidget(cancelButton);

    auto *selectionPage = new QWidget(this);
    auto *selectionLayout = new QVBoxLayout(selectionPage);
    selectionLayout->addLayout(optionsRow);
    selectionLayout->addLayout(showOrderBlock);
    selectionLayout->addLayout(listsRow);
    selectionLayout->addWidget(emptyMeansAllLabel);

    auto *pages = new QTabWidget(this);
    pages->setObjectName("pages");
    pages->addTab(selectionPage, tr("Letras y categorías"));
    // makeSupportsPage loads the stored supports into its widgets, so it must run after config and
    // userId are set.
    pages->addTab(makeSupportsPage(), tr("Apoyos"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addLayout(buttonsRow);

    setWindowTitle(tr("Configuración"));
    // Taken last, after both tabs hold the stored values, so a dialog opened and closed untouched
    // counts as unmodified.
    m_savedState = state();
}

// Builds the supports form and creates hintBoxes in slot order, which supports() and showSupports
// rely on. It ends by showing the stored supports for this user.
QWidget *ConfigWidget::makeSupportsPage()
{
    auto *page = new QWidget(this);
    page->setObjectName("supportsPage");
    auto *form = new QFormLayout(page);

    auto *intro = new QLabel(tr("La ayuda que recibe este alumno en las actividades. Retírela "
                                "poco a poco a medida que aprende: el progreso muestra qué "
                                "apoyos sigue necesitando."),
                             page);
    intro->setWordWrap(true);
    form->addRow(intro);

    triesBox = new QSpinBox(page);
    triesBox->setObjectName("triesBox");
    // QSpinBox clamps any value outside 1 to 5, both from showSupports and from typing.
    triesBox->setRange(1, 5);
    form->addRow(tr("Respuestas equivocadas antes de mostrar la palabra:"), triesBox);

    const QList<QPair<QString, int>> hints
        = {{tr("Ninguna"), Supports::NoHint},
           {tr("Flecha hacia la tecla correcta"), Supports::Arrow},
           {tr("Forma de la mano de la letra que falta"), Supports::HandShape},
           {tr("Video de señas otra vez, lento"), Supports::SlowSign},
           {tr("Primera letra de la palabra (actividad 31)"), Supports::FirstLetter}};
    // One combo per hint slot, named hint1Box, hint2Box and so on. Each entry carries its Supports
    // value as data, so the choice is read back by value and not by position in the list.
    for (int i = 0; i < Supports::hintCount; ++i) {
        auto *box = new QComboBox(page);
        box->setObjectName(QStringLiteral("hint%1Box").arg(i + 1));
        for (const auto &hint : hints)
            box->addItem(hint.first, hint.second);
        hintBoxes << box;
        form->addRow(tr("Ayuda tras la respuesta equivocada n.º %1:").arg(i + 1), box);
    }

    // Used for both videos. The data is the speed in percent, and 100 comes first so that index 0,
    // the fallback in showSupports, is full speed.
    const auto speedBox = [page](const char *name) {
        auto *box = new QComboBox(page);
        box->setObjectName(name);
        for (int speed : {100, 75, 50})
            box->addItem(tr("%1 %").arg(speed), speed);
        return box;
    };
    signSpeedBox = speedBox("signSpeedBox");
    form->addRow(tr("Velocidad del video de señas:"), signSpeedBox);
    lipsSpeedBox = speedBox("lipsSpeedBox");
    form->addRow(tr("Velocidad del video de lectura labial:"), lipsSpeedBox);

    repeatsBox = new QSpinBox(page);
    repeatsBox->setObjectName("repeatsBox");
    repeatsBox->setRange(1, 3);
    form->addRow(tr("Veces que se ve cada video:"), repeatsBox);

    mirrorBox = new QCheckBox(tr("Video de señas en espejo (para alumnos zurdos)"), page);
    mirrorBox->setObjectName("mirrorBox");
    form->addRow(mirrorBox);

    handsPaceBox = new QSpinBox(page);
    handsPaceBox->setObjectName("handsPaceBox");
    // A range of 400 to 2000 ms in steps of 100; a stored value outside it is clamped when shown.
    handsPaceBox->setRange(400, 2000);
    handsPaceBox->setSingleStep(100);
    handsPaceBox->setSuffix(tr(" ms"));
    form->addRow(tr("Tiempo de cada mano y de cada imagen Flus:"), handsPaceBox);

    revealHoldBox = new QSpinBox(page);
    revealHoldBox->setObjectName("revealHoldBox");
    revealHoldBox->setRange(0, 10000);
    revealHoldBox->setSingleStep(500);
    revealHoldBox->setSuffix(tr(" ms"));
    form->addRow(tr("Tiempo mínimo que se ve la palabra mostrada:"), revealHoldBox);

    auto *defaultsButton = new QPushButton(tr("Valores de siempre"), page);
    defaultsButton->setObjectName("supportsDefaultsButton");
    // Shows the default Supports in the widgets only; the change is stored only when Aceptar
    // saves, and until then it counts as a modification.
    connect(defaultsButton, &QPushButton::clicked, this, [this] { showSupports(Supports()); });
    form->addRow(defaultsButton);

    showSupports(Supports::load(config, userId));
    return page;
}

// Reads every widget back into a Supports; hint i comes from hintBoxes.at(i), in the same order in
// which makeSupportsPage created them.
Supports ConfigWidget::supports() const
{
    Supports result;
    result.triesBeforeReveal = triesBox->value();
    for (int i = 0; i < Supports::hintCount; ++i)
        result.hints[size_t(i)] = hintBoxes.at(i)->currentData().toInt();
    result.signSpeed = signSpeedBox->currentData().toInt();
    result.lipsSpeed = lipsSpeedBox->currentData().toInt();
    result.videoRepeats = repeatsBox->value();
    result.mirrorSign = mirrorBox->isChecked();
    result.handsPace = handsPaceBox->value();
    result.revealHold = revealHoldBox->value();
    return result;
}

// findData returns -1 for a value not among the entries, and qMax turns that into index 0. For
// example, a stored signSpeed of 60 shows "100 %", and the next save stores 100.
void ConfigWidget::showSupports(const Supports &supports)
{
    triesBox->setValue(supports.triesBeforeReveal);
    for (int i = 0; i < Supports::hintCount; ++i)
        hintBoxes.at(i)->setCurrentIndex(
            qMax(0, hintBoxes.at(i)->findData(supports.hints[size_t(i)])));
    signSpeedBox->setCurrentIndex(qMax(0, signSpeedBox->findData(supports.signSpeed)));
    lipsSpeedBox->setCurrentIndex(qMax(0, lipsSpeedBox->findData(supports.lipsSpeed)));
    repeatsBox->setValue(supports.videoRepeats);
    mirrorBox->setChecked(supports.mirrorSign);
    handsPaceBox->setValue(supports.handsPace);
    revealHoldBox->setValue(supports.revealHold);
}

// The snapshot used to detect changes. Each list's check states, followed by a "|", come first, so
// the letters and categories stay apart; the four options and the supports rows as name=value
// follow. Two letters with the first ticked, one unticked category, first caps on, pauses off,
// review on and order 3 give "2","0","|","0","|","1","0","1","3", then the rows.
QStringList ConfigWidget::state() const
{
    QStringList result;
    for (QListWidget *list : {lettersList, categoriesList}) {
        for (int row = 0; row < list->count(); ++row)
            result << QString::number(list->item(row)->checkState());
        result << QStringLiteral("|");
    }
    result << QString::number(firstCapsBox->isChecked())
           << QString::number(stopMotionBox->isChecked()) << QString::number(reviewBox->isChecked())
           << QString::number(showOrderBox->currentIndex());
    for (const auto &row : supports().rows())
        result << row.first + QLatin1Char('=') + QString::number(row.second);
    return result;
}

bool ConfigWidget::isModified() const
{
    return state() != m_savedState;
}

// Returns true when nothing changed or the user declines to save. It returns false only when save
// fails, which keeps the dialog open in closeEvent.
bool ConfigWidget::offerToSave()
{
    if (!isModified())
        return true;
    // Named: when the child changes, the question is about the one who was chosen before.
    if (!Prompts::ask(this, tr("Cambios sin guardar"),
                      tr("La configuración de %1 tiene cambios sin guardar. ¿Desea guardarlos?")
                          .arg(userName)))
        return true;
    return save();
}

// m_closing is set by the buttons, which skips the question. It is cleared again so a later close
// from the title bar asks as usual.
void ConfigWidget::closeEvent(QCloseEvent *event)
{
    if (!m_closing && !offerToSave()) {
        event->ignore();
        return;
    }
    m_closing = false;
    QDialog::closeEvent(event);
}

// An entry is ticked when Config has a "letter" row for that id and this user.
void ConfigWidget::fillLetters()
{
    lettersList->clear();
    if (!language)
        return;
    // A list of its own: loading the shared one would free the letter the main window is
    // showing.
    Letter::LetterList letters;
    letters.loadAll(language);
    letters.reset();
    while (Letter::Letter *letter = letters.next())
        addEntry(lettersList, letter->name, letter->id,
                 config && config->exists("letter", letter->id, userId));
}

void ConfigWidget::fillCategories()
{
    categoriesList->clear();
    if (!categoryList || !language)
        return;
    // Unlike the letters, the categories load into the shared list the dialog was given.
    categoryList->load(language);
    categoryList->reset();
    while (Category::Category *category = categoryList->next())
        addEntry(categoriesList, category->name, category->id,
                 config && config->exists("category", category->id, userId));
}

void ConfigWidget::checkAllCategories()
{
    setAllChecked(categoriesList, Qt::Checked);
}

void ConfigWidget::checkAllLetters()
{
    setAllChecked(lettersList, Qt::Checked);
}

void ConfigWidget::uncheckAllCategories()
{
    setAllChecked(categoriesList, Qt::Unchecked);
}

void ConfigWidget::uncheckAllLetters()
{
    setAllChecked(lettersList, Qt::Unchecked);
}

// When save fails the dialog stays open. When it saves but the selection leaves no words
// available, the dialog also stays open, with the settings already stored and the snapshot
// refreshed, so closing then does not ask again.
void ConfigWidget::slotDoIt()
{
    if (!save())
        return;
    if (letterList && letterList->hasAvailable(config, language)) {
        m_closing = true;
        emit done();
        close();
        return;
    }
    Prompts::warn(this, tr("No hay palabras disponibles"),
                  tr("La configuración actual de letras y categorías hace que la lista de "
                     "palabras disponibles esté vacía. Por favor revise su selección."));
}

// With no config, a user id of 0 or no language it returns false without any message; only a
// read-only database gets a warning.
bool ConfigWidget::save()
{
    if (!config || userId == 0 || !language)
        return false;
    if (Database::isReadOnly()) {
        Prompts::warn(this, tr("No se puede guardar la configuración"), Database::readOnlyText());
        return false;
    }
    QList<QPair<QString, int>> rows;
    // A row is written only for a ticked entry whose id still loads, so a letter deleted while the
    // dialog was open is dropped.
    for (int row = 0; row < lettersList->count(); ++row) {
        const QListWidgetItem *item = lettersList->item(row);
        Letter::Letter letter;
        if (letter.loadById(item->data(Qt::UserRole).toInt()) && item->checkState() == Qt::Checked)
            rows.append({QStringLiteral("letter"), letter.id});
    }
    for (int row = 0; row < categoriesList->count(); ++row) {
        const QListWidgetItem *item = categoriesList->item(row);
        Category::Category category;
        if (category.loadById(item->data(Qt::UserRole).toInt())
            && item->checkState() == Qt::Checked)
            rows.append({QStringLiteral("category"), category.id});
    }
    // First caps and pauses are stored only when on, because a missing row reads as 0 in the
    // constructor. Review goes through Review::setOn instead, since for it a missing row means on.
    if (firstCapsBox->isChecked())
        rows.append({QStringLiteral("first-caps"), 1});
    if (stopMotionBox->isChecked())
        rows.append({QStringLiteral("stop-motion"), 1});
    // Always written, so order 0 is stored as well.
    rows.append({QStringLiteral("show-order"), showOrderBox->currentIndex()});
    const bool review = reviewBox->isChecked();
    User::User user;
    // The change log names the user, or gives the bare id when the user no longer loads.
    const QString logLine = tr("Configuración guardada: %1")
                                .arg(user.loadById(userId) ? user.name : QString::number(userId));
    const Supports chosen = supports();
    // The three writes in the callback are chained with &&, so the first one that fails skips the
    // rest. On failure the snapshot is left alone, and the dialog still counts as modified.
    if (!config->saveUser(userId, rows, [this, review, chosen, &logLine] {
            return Review::setOn(config, userId, review) && chosen.save(config, userId)
                && ChangeLog::record(logLine);
        })) {
        Prompts::warn(this, tr("No se puede guardar la configuración"),
                      Database::withFailureReason(
                          tr("La configuración no se ha guardado; se mantiene la anterior.")));
        return false;
    }
    // Refreshed only after a successful save, so isModified compares against what is stored.
    m_savedState = state();
    return true;
}

// Emits done and closes without saving; m_closing keeps closeEvent from asking about the changes.
void ConfigWidget::slotCloseIt()
{
    // Cancelar drops the changes on purpose: nothing to ask.
    m_closing = true;
    emit done();
    close();
}
