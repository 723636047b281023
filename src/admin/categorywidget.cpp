/*
 * A modal dialog that adds a category to the given language or renames an existing one. Without a
 * category it builds and owns a new record; with one it edits that record in place. The button
 * runs slotDoIt, which stores the name in upper case, writes the record inside a change-log entry
 * and reports the outcome. slotDoIt and slotCloseIt both emit done and close the dialog;
 * slotCloseIt saves nothing.
 */
#include "categorywidget.h"

#include "admin/prompts.h"
#include "data/category.h"
#include "data/changelog.h"
#include "data/language.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CategoryWidget::CategoryWidget(Language::Language *language, Category::Category *category,
                               QWidget *parent)
    : QDialog(parent), editMode(category != nullptr), language(language), category(category)
{
    setModal(true);
    setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    // In add mode the dialog owns the new record and category points at it. slotDoIt then writes
    // through the same pointer in both modes, and the new record lives as long as the dialog.
    if (!editMode) {
        ownCategory = std::make_unique<Category::Category>();
        this->category = ownCategory.get();
    }

    auto *languageLabel
        = new QLabel(tr("Idioma: %1").arg(language ? language->name : QString()), this);
    auto *nameLabel = new QLabel(tr("Categoría"), this);
    nameField = new QLineEdit(this);
    nameField->setObjectName("nameField");
    if (editMode)
        nameField->setText(category->name);

    auto *grid = new QGridLayout;
    grid->addWidget(nameLabel, 1, 1);
    grid->addWidget(nameField, 1, 2);

    auto *button = new QPushButton(editMode ? tr("Aceptar") : tr("Agregar"), this);
    button->setObjectName("actionButton");
    button->setFixedSize(100, 25);
    connect(button, &QPushButton::clicked, this, &CategoryWidget::slotDoIt);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(languageLabel);
    layout->addLayout(grid);
    layout->addWidget(button);

    setWindowTitle(editMode ? tr("Editar categoría") : tr("Categoría nueva"));
}

CategoryWidget::~CategoryWidget() = default;

void CategoryWidget::slotDoIt()
{
    const QString typed = nameField->text();
    // Only a name with no characters is refused; a name made only of spaces passes this check.
    if (typed.isEmpty()) {
        Prompts::inform(this, tr("Campos vacíos en formulario."),
                        tr("Por favor complete todos los ítems del formulario."));
        return;
    }
    // The old name is kept before it is overwritten, so an edit's log entry reads, for example,
    // "FRUTAS → ANIMALES" after the teacher typed "animales".
    const QString before = category->name;
    category->name = typed.toUpper();
    category->language = language;
    ChangeLog::Change change(editMode
                                 ? tr("Categoría cambiada: %1 → %2").arg(before, category->name)
                                 : tr("Categoría agregada: %1").arg(category->name));
    const bool ok = change.commit(editMode ? category->update() : category->insert());
    // The messages quote the name as typed, while the record holds it in upper case.
    if (!ok)
        Prompts::inform(this, tr("Error."),
                        tr("La categoría %1 no ha sido creada o actualizada.").arg(typed));
    else if (editMode)
        Prompts::inform(this, tr("Categoría editada."),
                        tr("La categoría %1 ha sido editada exitosamente.").arg(typed));
    else
        Prompts::inform(this, tr("Categoría creada."),
                        tr("La categoría %1 ha sido creada exitosamente.").arg(typed));
    // done is emitted after a failed write as well as after a successful one. The record's name
    // already holds the upper-cased text even when the write failed.
    emit done();
    close();
}

void CategoryWidget::slotCloseIt()
{
    emit done();
    close();
}
