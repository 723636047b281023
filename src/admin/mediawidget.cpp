/*
 * A modal dialog that adds a word to a letter or edits an existing one: its written name, a full
 * name that also names the word's media folder, an image, a sign video, a lips video and its
 * categories. The constructor fills the fields from the word in edit mode and remembers the
 * starting media paths. slotDoIt checks the form, the names and the folders. It then builds a
 * WordSave::Request that carries only the media that changed, and passes category links and a
 * change-log line to the save through a callback. A save, a record failure or Cancel emits done
 * and closes; every other problem leaves the dialog open.
 */
#include "mediawidget.h"

#include "admin/prompts.h"
#include "data/category.h"
#include "data/changelog.h"
#include "data/database.h"
#include "data/datalocation.h"
#include "data/language.h"
#include "data/letter.h"
#include "data/word.h"
#include "data/wordsave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The longest full name fullNameProblem accepts, counted in QString units.
const int maxFullNameLength = 100;

// Returns the part after the last '/', or the whole string when there is none: "/home/a/foto.png"
// gives "foto.png", and "/tmp/x/" gives an empty name. Only '/' counts as a separator here.
QString fileNameOf(const QString &path)
{
    const int slash = path.lastIndexOf('/');
    return slash < 0 ? path : path.mid(slash + 1);
}

// Used on a chosen file's last path part, which must be able to stand alone inside a folder.
bool isPlainFileName(const QString &name)
{
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/');
}

// A word folder that is there must be a real folder: a link would carry copies elsewhere.
bool isUsableFolder(const QString &path)
{
    // A path that does not exist passes. An existing one passes only as a real directory, and a
    // symbolic link fails whatever it points to, because isSymLink is tested first.
    const QFileInfo info(path);
    return !info.isSymLink() && (!info.exists() || info.isDir());
}

} // namespace

// editMode depends only on whether a word is passed. A successful edit writes the saved word
// through that pointer, so the caller's Word must outlive the dialog's save.
MediaWidget::MediaWidget(Language::Language *language, Letter::Letter *letter,
                         Category::CategoryList *categoryList, Word::Word *word, QWidget *parent)
    : QDialog(parent)
    , editMode(word != nullptr)
    , language(language)
    , letter(letter)
    , currentWord(word)
    , categoryList(categoryList)
{
    setModal(true);
    setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);

    auto *letterLabel = new QLabel(tr("Letra: %1").arg(letter ? letter->name : QString()), this);
    auto *nameLabel = new QLabel(tr("Palabra escrita"), this);
    auto *fullNameLabel = new QLabel(tr("Descripción"), this);
    auto *imageLabel = new QLabel(tr("Imagen"), this);
    auto *signLabel = new QLabel(tr("Seña"), this);
    auto *lipsLabel = new QLabel(tr("Modulación"), this);

    nameField = new QLineEdit(this);
    fullNameField = new QLineEdit(this);
    imageField = new QLineEdit(this);
    signField = new QLineEdit(this);
    lipsField = new QLineEdit(this);
    nameField->setObjectName("nameField");
    fullNameField->setObjectName("fullNameField");
    imageField->setObjectName("imageField");
    signField->setObjectName("signField");
    lipsField->setObjectName("lipsField");
    // Wide enough to read a chosen path.
    for (QLineEdit *field : {imageField, signField, lipsField})
        field->setMinimumWidth(360);
    // The starting paths let slotDoIt tell which media fields were changed, since unchanged ones
    // send no source to the save. In add mode they stay empty.
    if (editMode) {
        nameField->setText(word->name);
        fullNameField->setText(word->fullName);
        initialImage = word->imagePath();
        initialSign = word->signPath();
        initialLips = word->lipsPath();
        imageField->setText(initialImage);
        signField->setText(initialSign);
        lipsField->setText(initialLips);
    }

    const QString browseText = editMode ? tr("Cambiar") : tr("Elegir");
    auto *imageButton = new QPushButton(browseText, this);
    auto *signButton = new QPushButton(browseText, this);
    auto *lipsButton = new QPushButton(browseText, this);
    connect(imageButton, &QPushButton::clicked, this, &MediaWidget::slotBrowseWordImage);
    connect(signButton, &QPushButton::clicked, this, &MediaWidget::slotBrowseWordSign);
    connect(lipsButton, &QPushButton::clicked, this, &MediaWidget::slotBrowseWordLips);

    auto *grid = new QGridLayout;
    grid->addWidget(nameLabel, 1, 1);
    grid->addWidget(nameField, 1, 2);
    grid->addWidget(fullNameLabel, 2, 1);
    grid->addWidget(fullNameField, 2, 2);
    grid->addWidget(imageLabel, 3, 1);
    grid->addWidget(imageField, 3, 2);
    grid->addWidget(imageButton, 3, 3);
    grid->addWidget(signLabel, 4, 1);
    grid->addWidget(signField, 4, 2);
    grid->addWidget(signButton, 4, 3);
    grid->addWidget(lipsLabel, 5, 1);
    grid->addWidget(lipsField, 5, 2);
    grid->addWidget(lipsButton, 5, 3);
    // The preview has a fixed size; showImagePreview scales every picture into it.
    imagePreview = new QLabel(this);
    imagePreview->setObjectName("imagePreview");
    imagePreview->setFixedSize(176, 106);
    imagePreview->setAlignment(Qt::AlignCenter);
    imagePreview->setFrameShape(QFrame::StyledPanel);
    grid->addWidget(imagePreview, 6, 2, Qt::AlignLeft);
    // The preview follows every change to the image path, typed or browsed. The direct call below
    // shows the edit-mode image, or the placeholder for a new word.
    connect(imageField, &QLineEdit::textChanged, this, &MediaWidget::showImagePreview);
    showImagePreview();

    auto *actionButton = new QPushButton(editMode ? tr("Actualizar") : tr("Agregar"), this);
    actionButton->setObjectName("actionButton");
    auto *cancelButton = new QPushButton(tr("Cancelar"), this);
    cancelButton->setObjectName("cancelButton");
    actionButton->setFixedSize(100, 25);
    cancelButton->setFixedSize(100, 25);
    connect(actionButton, &QPushButton::clicked, this, &MediaWidget::slotDoIt);
    connect(cancelButton, &QPushButton::clicked, this, &MediaWidget::slotCloseIt);

    // Filled after currentWord is set, so that edit mode can tick the word's current categories.
    categoriesListWidget = new QListWidget(this);
    categoriesListWidget->setObjectName("categoriesList");
    fillCategories();

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(actionButton);
    buttons->addWidget(cancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(letterLabel);
    layout->addLayout(grid);
    layout->addWidget(categoriesListWidget);
    layout->addLayout(buttons);

    setWindowTitle(editMode ? tr("Editar palabra") : tr("Palabra nueva"));
}

MediaWidget::~MediaWidget() = default;

// Returns an empty string when the name can be a folder name, else the message to show. It rejects
// a name that is blank after trimming, longer than 100, holding a control character, '/', '\\' or
// "..", or starting with '.'. "leche" passes; "a..b" fails on ".."; ".leche" fails on the leading
// dot. Letter names are checked with it too. The message quotes at most 100 characters of the
// name.
QString MediaWidget::fullNameProblem(const QString &fullName)
{
    bool control = false;
    for (const QChar c : fullName)
        control = control || c.category() == QChar::Other_Control;
    if (fullName.trimmed().isEmpty() || fullName.size() > maxFullNameLength || control
        || fullName.contains('/') || fullName.contains('\\') || fullName.contains("..")
        || fullName.startsWith('.'))
        return tr("La descripción «%1» no puede usarse como nombre de la carpeta de la palabra: "
                  "no debe estar en blanco, empezar con un punto, tener más de %2 caracteres "
                  "ni contener «/», «\\» o «..».")
            .arg(fullName.left(maxFullNameLength))
            .arg(maxFullNameLength);
    return QString();
}

// Each item keeps its category id in UserRole, which saveCategories reads back. Without a category
// list or a language, the list stays empty.
void MediaWidget::fillCategories()
{
    categoriesListWidget->clear();
    if (!categoryList || !language)
        return;
    categoryList->load(language);
    categoryList->reset();
    while (Category::Category *category = categoryList->next()) {
        auto *item = new QListWidgetItem(category->name, categoriesListWidget);
        item->setData(Qt::UserRole, category->id);
        item->setFlags(item->flags() | Qt::ItemIsSelectable | Qt::ItemIsEditable
                       | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        const bool linked = editMode && currentWord->hasCategory(category);
        item->setCheckState(linked ? Qt::Checked : Qt::Unchecked);
    }
}

// Each category is loaded again by its stored id, and rows whose id no longer loads are skipped.
// The call is written before "&& ok", so a failure never stops the remaining rows; the result is
// false when any add or remove failed.
bool MediaWidget::saveCategories(Word::Word &word)
{
    bool ok = true;
    for (int row = 0; row < categoriesListWidget->count(); ++row) {
        const QListWidgetItem *item = categoriesListWidget->item(row);
        Category::Category category;
        if (!category.loadById(item->data(Qt::UserRole).toInt()))
            continue;
        if (item->checkState() == Qt::Checked)
            ok = word.addCategory(&category) && ok;
        else
            ok = word.removeCategory(&category) && ok;
    }
    return ok;
}

void MediaWidget::showImagePreview()
{
    // An empty, missing or unreadable path gives a null pixmap and the text placeholder. The old
    // pixmap is cleared first, so the text shows instead.
    const QPixmap picture(imageField->text());
    if (picture.isNull()) {
        imagePreview->setPixmap(QPixmap());
        imagePreview->setText(tr("Sin vista previa"));
        return;
    }
    imagePreview->setPixmap(
        picture.scaled(imagePreview->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// The field takes whatever Prompts::openFile returns. The preview updates through the textChanged
// connection.
void MediaWidget::slotBrowseWordImage()
{
    imageField->setText(Prompts::openFile(this, tr("Elegir archivo"),
                                          tr("Archivos de imagen (*.png *.jpg *.jpeg)")));
}

void MediaWidget::slotBrowseWordSign()
{
    signField->setText(Prompts::openFile(this, tr("Elegir archivo"),
                                         tr("Video (*.mpg *.avi *.mov *.mp4 *.webm)")));
}

void MediaWidget::slotBrowseWordLips()
{
    lipsField->setText(Prompts::openFile(this, tr("Elegir archivo"),
                                         tr("Video (*.mpg *.avi *.mov *.mp4 *.webm)")));
}

// Problems are checked in this order: empty fields, names, chosen files, the letter folder, word
// folders, a read-only database. The first one is reported and the dialog stays open, so the user
// can correct it and try again.
void MediaWidget::slotDoIt()
{
    // "leche " would be a second word that looks the same as "leche".
    const QString fullName = fullNameField->text().trimmed();
    // The media fields must be filled too. In edit mode they start with the word's current paths,
    // so they pass unless cleared.
    for (const QLineEdit *field : {nameField, fullNameField, imageField, signField, lipsField}) {
        if (field->text().isEmpty()) {
            Prompts::inform(this, tr("Campos vacíos en formulario."),
                            tr("Por favor complete todos los ítems del formulario."));
            return;
        }
    }
    // The full name becomes a folder name: nothing may reach outside the letter's folder.
    QString problem = fullNameProblem(fullName);
    // On a rename, the old full name must also be usable, because its folder path is built and
    // checked below.
    if (problem.isEmpty() && editMode && fullName != currentWord->fullName)
        problem = fullNameProblem(currentWord->fullName);
    // The letter must have a language and a name that would pass as a folder name under the same
    // rules.
    if (problem.isEmpty()
        && (!letter || !letter->language || letter->name.isEmpty()
            || !fullNameProblem(letter->name).isEmpty()))
        problem = tr("La letra de la palabra no tiene una carpeta válida.");
    if (!problem.isEmpty()) {
        Prompts::inform(this, tr("Descripción no válida."), problem);
        return;
    }

    // Parallel arrays in the order image, sign, lips, which is the index order of request.sources.
    const QString initial[3] = {initialImage, initialSign, initialLips};
    const QLineEdit *fields[3] = {imageField, signField, lipsField};
    WordSave::Request request;
    request.letter = letter;
    request.before = editMode ? currentWord : nullptr;
    request.name = nameField->text().trimmed();
    request.fullName = fullName;
    for (int i = 0; i < 3; ++i) {
        // A field still equal to its starting text sends no source. In add mode every field
        // differs from its empty start, so all three sources are set.
        if (fields[i]->text() == initial[i])
            continue;
        const QString source = fields[i]->text();
        // A changed field must name an existing regular file whose last path part is a plain name,
        // so a folder or a path ending in "/" is refused.
        if (!isPlainFileName(fileNameOf(source)) || !QFileInfo(source).isFile()) {
            Prompts::inform(this, tr("Archivo no válido."),
                            tr("El archivo %1 no existe o no puede leerse.").arg(source));
            return;
        }
        request.sources[i] = source;
    }

    // chopped(1) drops the last character of mediaPath, so that letterDir + "/" + name holds a
    // single slash.
    const QString letterDir = letter->mediaPath().chopped(1);
    // A shipped letter's folder may be only in the shipped tree: the save makes its own. On a
    // server the files go into the server, whatever folders this PC has.
    if (!Database::isServer() && !QFileInfo(DataLocation::current().readable(letterDir)).isDir()) {
        Prompts::inform(this, tr("Error"),
                        tr("No existe la carpeta de la letra %1.").arg(letter->name));
        return;
    }
    // The new folder and, in edit mode, the old one must each be absent or a real directory.
    if (!isUsableFolder(letterDir + "/" + fullName)
        || (editMode && !isUsableFolder(letterDir + "/" + currentWord->fullName))) {
        Prompts::inform(this, tr("Descripción no válida."),
                        tr("La carpeta %1 no es una carpeta de palabra.").arg(fullName));
        return;
    }
    // Checked after the form, so form problems are reported even on a read-only database.
    if (Database::isReadOnly()) {
        Prompts::inform(this, tr("Error"), Database::readOnlyText());
        return;
    }

    // The change-log line goes into the word's own transaction.
    const QString logLine = editMode
        ? tr("Palabra editada: %1 (letra %2)").arg(request.name, letter->name)
        : tr("Palabra agregada: %1 (letra %2)").arg(request.name, letter->name);
    // The callback captures logLine by reference, so it is valid only until slotDoIt returns. &&
    // stops at the first failure: if the categories fail, no log line is recorded.
    request.writeLinks = [this, &logLine](Word::Word &saved) {
        return saveCategories(saved) && ChangeLog::record(logLine);
    };
    const WordSave::Outcome outcome = WordSave::save(request);
    // Only Saved goes on to update the word. RecordFailed closes the dialog; every other result
    // returns with the dialog open.
    switch (outcome.result) {
    case WordSave::Result::Saved:
        break;
    case WordSave::Result::DuplicateFullName:
        Prompts::inform(this, tr("Descripción no válida."),
                        tr("Ya existe una palabra con la descripción %1 en la letra %2; no se ha "
                           "cambiado nada.")
                            .arg(fullName, letter->name));
        return;
    case WordSave::Result::MissingLetterFolder:
        Prompts::inform(this, tr("Error"),
                        tr("No existe la carpeta de la letra %1.").arg(letter->name));
        return;
    case WordSave::Result::FolderFailed:
        Prompts::inform(this, tr("Error"), tr("No se pudo crear la carpeta %1.").arg(fullName));
        return;
    case WordSave::Result::CopyFailed:
        Prompts::inform(this, tr("Error"),
                        tr("No se pudo copiar el archivo %1.").arg(outcome.detail));
        return;
    case WordSave::Result::UnsafeFolder:
        Prompts::inform(this, tr("Error"),
                        tr("La carpeta %1 es un enlace o un punto de montaje; por seguridad no "
                           "se ha cambiado nada.")
                            .arg(outcome.detail));
        return;
    case WordSave::Result::NameTooLong:
        Prompts::inform(this, tr("Descripción no válida."),
                        tr("El nombre %1 es demasiado largo para el sistema de archivos; no se "
                           "ha cambiado nada.")
                            .arg(outcome.detail));
        return;
    case WordSave::Result::Busy:
        Prompts::inform(this, tr("Error"),
                        tr("Se está haciendo una copia de seguridad. Espere un momento e "
                           "inténtelo de nuevo; no se ha cambiado nada."));
        return;
    // currentWord is null only in add mode, where the full name names the word instead.
    case WordSave::Result::Conflict:
        Prompts::inform(this, tr("Error"),
                        tr("Otro equipo cambió o eliminó la palabra %1 mientras usted la "
                           "editaba; no se ha cambiado nada. Ábrala de nuevo para ver cómo "
                           "quedó.")
                            .arg(currentWord ? currentWord->name : fullName));
        return;
    case WordSave::Result::RecordFailed:
        Prompts::inform(this, tr("Error"),
                        tr("Se presentó un error con la palabra %1.").arg(fullName));
        emit done();
        close();
        return;
    }

    // In edit mode the caller's word is replaced with the saved one. In add mode the dialog keeps
    // its own copy in ownWord, and currentWord points to it for as long as the dialog lives.
    if (editMode) {
        *currentWord = outcome.word;
    } else {
        ownWord = std::make_unique<Word::Word>(outcome.word);
        currentWord = ownWord.get();
    }
    if (editMode)
        Prompts::inform(this, tr("Palabra editada."),
                        tr("La palabra %1 ha sido editada exitosamente.").arg(fullName));
    else
        Prompts::inform(this, tr("Palabra creada."),
                        tr("La palabra %1 ha sido creada exitosamente.").arg(fullName));
    emit done();
    close();
}

// Cancel emits done just as a save does, so listeners see every close the same way.
void MediaWidget::slotCloseIt()
{
    emit done();
    close();
}
