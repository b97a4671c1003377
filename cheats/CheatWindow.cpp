#include "cheats/CheatWindow.h"

#include "app/data/Settings.h"
#include "app/ui/Actions.h"
#include "app/ui/Help.h"
#include "app/ui/ModalRun.h"
#include "app/ui/Prompt.h"
#include "app/ui/WindowFit.h"
#include "cheats/CheatToolbar.h"
#include "cheats/CheatView.h"

#include <QAction>
#include <QCloseEvent>
#include <QIcon>
#include <QVBoxLayout>

#include <tuple>

CheatWindow::CheatWindow(QWidget* parent, const Game& game) : QDialog(parent)
{
    setObjectName("cheatWindow");
    setWindowFlag(Qt::Dialog);
    setModal(true);
    setWindowTitle("Cheats of " + game.getName() + " [" + game.getCrc() + "]");
    setWindowIcon(QIcon(":/icons/manage"));
    WindowFit::open(this, readResolution(1).toWindowSize());

    m_toolbar = new CheatToolbar(this);
    m_view = new CheatView(this, game);
    m_view->setFocus();

    connect(m_toolbar, &CheatToolbar::addCheatClicked, m_view, &CheatView::addCheat);
    connect(m_toolbar, &CheatToolbar::sortChanged, m_view, &CheatView::refresh);
    connect(m_toolbar, &CheatToolbar::searching, m_view, &CheatView::find);
    connect(m_toolbar, &CheatToolbar::saveCheatClicked, m_view, &CheatView::saveCheats);
    connect(m_toolbar, &CheatToolbar::enableAllClicked, m_view, &CheatView::enableAll);
    connect(m_toolbar, &CheatToolbar::disableAllClicked, m_view, &CheatView::disableAll);
    connect(m_view, &CheatView::done, this, [this] {
        storeSize();
        hide();
    });
    connect(m_view, &CheatView::writeToStatusbar, this, &CheatWindow::writeToStatusbar);
    connect(m_view, &CheatView::switchedOnChanged, this, &CheatWindow::switchedOnChanged);

    m_layout = new QVBoxLayout(this);
    m_layout->addWidget(m_toolbar);
    m_layout->addWidget(m_view);

    // The help page from here as well: the main window's F1 does not reach through a
    // modal window.
    QAction* help =
        Actions::create(this, "helpAction", QString(), "Help", QKeySequence(Qt::Key_F1));
    addAction(help);
    connect(help, &QAction::triggered, this, [this] { ModalRun::exec(new Help(this)); });
}

int CheatWindow::switchedOn() const
{
    return m_view->switchedOn();
}

bool CheatWindow::mayLeave()
{
    if (!m_view->hasUnsavedChanges())
        return true;
    const QMessageBox::StandardButton answer = Prompt::question(
        this, "Unsaved changes",
        "The cheats were changed since the cheat file was last written.\n\n"
        "Write the cheat file now?\nYes: write it, then close.\nNo: close "
        "without writing it.\nCancel: stay here.",
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (answer == QMessageBox::Yes)
        return m_view->writeCheats();
    return answer == QMessageBox::No;
}

// Escape.
void CheatWindow::reject()
{
    if (!mayLeave())
        return;
    storeSize();
    QDialog::reject();
}

void CheatWindow::closeEvent(QCloseEvent* event)
{
    if (!mayLeave()) {
        event->ignore();
        return;
    }
    if (event->type() == QEvent::Close)
        storeSize();
    event->accept();
}

// Whichever way the window is left: most leave through "Save & Quit" or Escape, and a
// size kept only by the title-bar button would be lost on them.
// The size is a convenience: a folder that cannot be written keeps the old one unasked.
void CheatWindow::storeSize()
{
    std::ignore = writeResolution(1, Resolution::fromSize(size()));
}
