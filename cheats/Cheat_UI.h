#pragma once

#include "db/Cheat.h"
#include "db/Game.h"

#include <QDialog>
#include <cstdint>

class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTextEdit;
class QVBoxLayout;

// The form in which a cheat of a game is typed in (add form) or changed (edit form).
// It stores the cheat itself and ends its modal run only after a successful store, so
// that nothing typed is lost when the database refuses it.
class Cheat_UI : public QDialog
{
    Q_OBJECT

public:
    Cheat_UI(QWidget* parent, const Game& game);
    Cheat_UI(QWidget* parent, const Game& game, const Cheat& cheat);

public slots:
    void addCheat();
    void editCheat();

private:
    void buildForm();
    Cheat readForm() const;

    QGroupBox* m_stateGroup;
    QLabel* m_titleLabel;
    QLabel* m_codeLabel;
    QLineEdit* m_titleField;
    QRadioButton* m_activeButton;
    QRadioButton* m_inactiveButton;
    QTextEdit* m_codeBox;
    QPushButton* m_actionButton;
    QPushButton* m_cancelButton;
    QVBoxLayout* m_leftColumn;
    QVBoxLayout* m_rightColumn;
    QVBoxLayout* m_stateLayout;
    QHBoxLayout* m_mainLayout;
    std::uint32_t m_id = 0;
    Game m_game;
};
