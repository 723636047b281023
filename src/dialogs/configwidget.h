#pragma once

#include <QDialog>
#include <QStringList>

struct Supports;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QSpinBox;

namespace User {
class User;
}
namespace Language {
class Language;
}
namespace Letter {
class LetterList;
}
namespace Category {
class CategoryList;
}
namespace Config {
class Config;
}

// What the activities draw from, how words are shown and the supports ("Apoyos") the child
// gets, for one user and language.
class ConfigWidget : public QDialog
{
    Q_OBJECT

public:
    ConfigWidget(User::User *user, Language::Language *language, Letter::LetterList *letters,
                 Category::CategoryList *categories, Config::Config *config,
                 QWidget *parent = nullptr);

    // Something differs from what is stored.
    bool isModified() const;
    // Asks whether to save the changes before they are dropped; saves on "Si". False when
    // the save was wanted and failed.
    bool offerToSave();
    Supports supports() const;
    void showSupports(const Supports &supports);

signals:
    void done();

public slots:
    void slotDoIt();
    void slotCloseIt();
    void checkAllCategories();
    void checkAllLetters();
    void uncheckAllCategories();
    void uncheckAllLetters();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void fillLetters();
    void fillCategories();
    QWidget *makeSupportsPage();
    // False when the file is read-only or the write failed; the teacher has been told.
    bool save();
    // Everything the dialog would write, as text, to tell a change.
    QStringList state() const;

    // Only the id is kept: the user record belongs to the main window and may be replaced.
    int userId = 0;
    QString userName;
    Language::Language *language = nullptr;
    Letter::LetterList *letterList = nullptr;
    Category::CategoryList *categoryList = nullptr;
    Config::Config *config = nullptr;

    QLabel *showOrderLabel = nullptr;
    QComboBox *showOrderBox = nullptr;
    QListWidget *lettersList = nullptr;
    QListWidget *categoriesList = nullptr;
    QCheckBox *firstCapsBox = nullptr;
    QCheckBox *stopMotionBox = nullptr;
    QCheckBox *reviewBox = nullptr;

    QSpinBox *triesBox = nullptr;
    QList<QComboBox *> hintBoxes;
    QComboBox *signSpeedBox = nullptr;
    QComboBox *lipsSpeedBox = nullptr;
    QSpinBox *repeatsBox = nullptr;
    QCheckBox *mirrorBox = nullptr;
    QSpinBox *handsPaceBox = nullptr;
    QSpinBox *revealHoldBox = nullptr;

    QStringList m_savedState;
    // Closed by its own buttons: nothing is left to ask.
    bool m_closing = false;
};
