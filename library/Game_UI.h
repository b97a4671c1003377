#pragma once

#include "app/data/Result.h"
#include "db/Game.h"

#include <QDialog>
#include <QString>
#include <functional>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// The small form in which the user types a game's name and CRC, to add a new game or
// to change an existing one. It hands the game typed to store (the list's command, which
// can be undone) and says how that went. Without store the game is stored by a command of
// its own, with nothing kept to undo.
class Game_UI : public QDialog
{
    Q_OBJECT

public:
    // Stores the game typed: adds it, or changes the edited game into it.
    using Store = std::function<Result(const Game&)>;

    // The add form.
    explicit Game_UI(QWidget* parent, Store store = {});
    // The edit form for game.
    Game_UI(QWidget* parent, const Game& game, Store store = {});

signals:
    // A game was stored; emitted once, before the dialog closes.
    void done();

public slots:
    void addGame();
    void editGame();

private:
    void buildForm();
    // False, after a warning, when the name is empty or blank.
    bool hasName();
    // The CRC as stored: upper case. Empty, after a warning, when PCSX2 could not load
    // cheats for it.
    QString checkedCrc();
    // The text of a failed store (empty when stored): duplicate when another game holds
    // crc (ownCrc: crc is the edited game's own), else duplicate and the database's reason.
    QString failure(const Result& stored, const QString& duplicate, const QString& crc,
                    bool ownCrc) const;
    // Says how the store went; on success reports done() and closes.
    void finish(const Result& stored, const QString& failure, const QString& title,
                const QString& success);

    QLabel* m_crcLabel;
    QLabel* m_nameLabel;
    QLineEdit* m_crcField;
    QLineEdit* m_nameField;
    QPushButton* m_confirmButton;
    QPushButton* m_cancelButton;
    QGridLayout* m_layout;
    QString m_oldCrc;
    Store m_store;
};
