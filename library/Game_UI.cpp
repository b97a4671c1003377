/*
 * Builds one grid form for both adding and editing a game; each constructor connects the confirm
 * button to its own slot. Both slots check the name, then the CRC (upper-cased), build a Game and
 * pass it to m_store. failure() picks the warning text, and finish() either keeps the dialog open
 * or emits done() and accepts. When no store is given, each constructor supplies one that pushes a
 * game command with a null stack.
 */
#include "library/Game_UI.h"

#include "app/data/Result.h"
#include "app/ui/Prompt.h"
#include "db/Database.h"
#include "files/CrcFileName.h"
#include "library/GameCommands.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

Game_UI::Game_UI(QWidget* parent, Store store) : QDialog(parent), m_store(std::move(store))
{
    if (!m_store)
        m_store = [](const Game& game) {
            return SnapshotCommand::push(nullptr, GameCommands::add(game));
        };
    setWindowTitle("NKR - Add a Game");
    buildForm();
    connect(m_confirmButton, &QPushButton::clicked, this, &Game_UI::addGame);
}

Game_UI::Game_UI(QWidget* parent, const Game& game, Store store)
    : QDialog(parent), m_store(std::move(store))
{
    if (!m_store)
        m_store = [oldCrc = game.getCrc()](const Game& edited) {
            return SnapshotCommand::push(nullptr, GameCommands::edit(oldCrc, edited));
        };
    setWindowTitle("NKR - Edit " + game.getName());
    buildForm();
    connect(m_confirmButton, &QPushButton::clicked, this, &Game_UI::editGame);
    m_confirmButton->setText("Edit");
    m_nameField->setText(game.getName());
    m_crcField->setText(game.getCrc());
    // editGame compares the typed CRC with this one. When they are equal, the game itself holds
    // that CRC in the database, so finding it there must not be reported as a clash with another
    // game.
    m_oldCrc = game.getCrc();
}

void Game_UI::buildForm()
{
    setObjectName("gameDialog");
    setFont(QFont("Geogia", 12));
    setWindowFlags(Qt::Dialog);
    setModal(true);
    setWindowIcon(QIcon(":icons/game"));

    m_nameLabel = new QLabel("Name", this);
    m_crcLabel = new QLabel("CRC", this);
    m_nameField = new QLineEdit(this);
    m_nameField->setObjectName("nameField");
    m_nameField->setPlaceholderText("Ex: Devil May Cry 3");
    // The CRC field's 8-character limit below matches the exact length checkedCrc accepts, so
    // longer text cannot be typed at all.
    m_nameField->setMaxLength(128);
    m_crcField = new QLineEdit(this);
    m_crcField->setObjectName("crcField");
    m_crcField->setPlaceholderText("Ex: ADF1240C");
    m_crcField->setMaxLength(8);
    m_confirmButton = new QPushButton(QIcon(":/icons/ok"), "Add", this);
    m_confirmButton->setObjectName("confirmButton");
    m_cancelButton = new QPushButton(QIcon(":/icons/ko"), "Cancel", this);
    m_cancelButton->setObjectName("cancelButton");

    connect(m_cancelButton, &QPushButton::clicked, this, &Game_UI::hide);

    m_layout = new QGridLayout(this);
    m_layout->addWidget(m_nameLabel, 0, 0);
    m_layout->addWidget(m_nameField, 0, 1);
    m_layout->addWidget(m_crcLabel, 1, 0);
    m_layout->addWidget(m_crcField, 1, 1);
    m_layout->addWidget(m_confirmButton, 2, 0);
    m_layout->addWidget(m_cancelButton, 2, 1);
}

bool Game_UI::hasName()
{
    // The name is only checked after trimming: "   " counts as empty, but the text stored is the
    // field's text as typed.
    if (!m_nameField->text().trimmed().isEmpty())
        return true;
    // A game without a name is a blank row in the list, which no search finds.
    Prompt::warning(this, "Fail",
                    "Type the game's name: a game without a name cannot be found in the list.",
                    QMessageBox::Ok);
    m_nameField->setFocus();
    return false;
}

QString Game_UI::checkedCrc()
{
    const QString crc = m_crcField->text();
    // Upper-casing makes "adf1240c" and "ADF1240C" the same stored CRC, which is also what
    // m_oldCrc is compared with in editGame.
    if (CrcFileName::isValid(crc))
        return crc.toUpper();
    // PCSX2 names its cheat files after exactly these 8 digits: a game stored under
    // anything else would never get its cheats.
    Prompt::warning(this, "Fail",
                    "The CRC must be exactly 8 hexadecimal digits (0-9 and A-F), as PCSX2 "
                    "shows it for the game, e.g. ADF1240C.",
                    QMessageBox::Ok);
    return QString();
}

void Game_UI::addGame()
{
    if (!hasName())
        return;
    const QString crc = checkedCrc();
    // An empty result means checkedCrc has already warned and moved nothing, so the dialog simply
    // stays open.
    if (crc.isEmpty())
        return;
    const Game game(m_nameField->text(), crc);
    const Result stored = m_store(game);
    finish(stored,
           failure(stored, "Cannot add the game. Maybe another game exists with that crc..",
                   game.getCrc(), false),
           "Game added", "The game has been added");
}

void Game_UI::editGame()
{
    if (!hasName())
        return;
    const QString crc = checkedCrc();
    if (crc.isEmpty())
        return;
    const Game game(m_nameField->text(), crc);
    const Result stored = m_store(game);
    finish(stored,
           failure(stored, "Cannot edit the game. Maybe another game exists with the new crc..",
                   game.getCrc(), game.getCrc() == m_oldCrc),
           "Game edited", "The game has been edited");
}

QString Game_UI::failure(const Result& stored, const QString& duplicate, const QString& crc,
                         bool ownCrc) const
{
    if (stored)
        return QString();
    // Another game holding the crc is what the text says; anything else (a read-only
    // file, a full disk) is told with the database's own reason.
    if (!ownCrc && dbGameExists(crc))
        return duplicate;
    return duplicate + "\n" + stored.reason;
}

void Game_UI::finish(const Result& stored, const QString& failure, const QString& title,
                     const QString& success)
{
    if (!stored) {
        // Stay open with the typed text, so that the user can correct it or cancel.
        Prompt::warning(this, "Fail", failure, QMessageBox::Ok);
        return;
    }
    Prompt::information(this, title, success, QMessageBox::Ok);
    // done() is emitted before accept() so that listeners react while the dialog still exists, and
    // only on success.
    emit done();
    accept();
}
