#pragma once

#include "app/data/Result.h"
#include "db/Cheat.h"
#include "db/Game.h"
#include "files/CodeCheck.h"

#include <QDialog>
#include <cstdint>
#include <functional>

class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTextEdit;
class QTimer;
class QVBoxLayout;

// The form in which a cheat of a game is typed in (add form) or changed (edit form).
// It hands the cheat typed to store (the list's command, which can be undone) and ends
// its modal run only after a successful store, so that nothing typed is lost when the
// database refuses it. Without store the cheat is stored by a command of its own, with
// nothing kept to undo.
//
// The code is checked against what PCSX2 accepts: lines it would reject are marked
// in the code box while the user types, and named when the cheat is stored; the user
// then goes back to fix them or keeps the code as typed.
class Cheat_UI : public QDialog
{
    Q_OBJECT

public:
    // Stores the cheat typed (its id and game are the form's business, not the record's).
    using Store = std::function<Result(const Cheat&)>;

    Cheat_UI(QWidget* parent, const Game& game, Store store = {});
    Cheat_UI(QWidget* parent, const Game& game, const Cheat& cheat, Store store = {});

public slots:
    void addCheat();
    void editCheat();

private:
    void buildForm();
    Cheat readForm() const;
    // Marks the lines of problems in the code box and names them under it.
    void markProblems(const QList<CodeProblem>& problems);
    // True when the code may be stored: it has no problem, or the user keeps it.
    bool codeAccepted();
    // False, after a warning, when both the title and the code are empty or blank.
    bool hasContent();
    // The "Fail" box of a store the database refused: text, then the database's reason.
    void storeFailed(const QString& text, const Result& stored);

    QGroupBox* m_stateGroup;
    QLabel* m_titleLabel;
    QLabel* m_codeLabel;
    QLineEdit* m_titleField;
    QRadioButton* m_activeButton;
    QRadioButton* m_inactiveButton;
    QTextEdit* m_codeBox;
    QLabel* m_problemLabel;
    QTimer* m_checkTimer;
    QPushButton* m_actionButton;
    QPushButton* m_cancelButton;
    QVBoxLayout* m_leftColumn;
    QVBoxLayout* m_rightColumn;
    QVBoxLayout* m_stateLayout;
    QHBoxLayout* m_mainLayout;
    std::uint32_t m_id = 0;
    Game m_game;
    Store m_store;
};
