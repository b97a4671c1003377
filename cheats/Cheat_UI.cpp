/*
 * Builds the add and edit forms of one cheat and stores what is typed through m_store. Both
 * constructors call buildForm first, which creates every widget, then set the window title and
 * wire the action button to addCheat or editCheat. While the user types, a single-shot timer
 * reruns the code check and markProblems colours the offending lines. When the action button is
 * pressed, hasContent and codeAccepted gate the store, readForm builds the record, and the dialog
 * accepts only after the store succeeds.
 */
#include "cheats/Cheat_UI.h"

#include "app/data/Result.h"
#include "app/ui/MessageText.h"
#include "app/ui/Prompt.h"
#include "cheats/CheatCommands.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Shown as the code box's placeholder, so it is visible only while the box is empty.
const char* const codeHelp = "Only hexadecimal codes are accepted. (i.e. not action replay or "
                             "codebreaker)\n"
                             "\n"
                             "For example:\n"
                             "20B31721 24020002\n"
                             "21F3129A 0000FFFF";
} // namespace

Cheat_UI::Cheat_UI(QWidget* parent, const Game& game, Store store)
    : QDialog(parent), m_game(game), m_store(std::move(store))
{
    // A caller that passes no Store gets one built here; the game is captured by copy, so the
    // lambda keeps its own game whatever becomes of the caller's.
    if (!m_store)
        m_store = [game](const Cheat& cheat) {
            return SnapshotCommand::push(nullptr, CheatCommands::add(game, cheat));
        };
    // buildForm must come before the lines below, which use the widgets it creates.
    buildForm();
    setWindowTitle("NKR - Add a cheat for " + game.getName());
    m_actionButton->setText("Add");
    connect(m_actionButton, &QPushButton::clicked, this, &Cheat_UI::addCheat);
}

Cheat_UI::Cheat_UI(QWidget* parent, const Game& game, const Cheat& cheat, Store store)
    : QDialog(parent), m_id(cheat.getId()), m_game(game), m_store(std::move(store))
{
    // The id is captured by value: the record from readForm carries id 0, so this captured id is
    // what names the cheat to change.
    if (!m_store)
        m_store = [id = m_id](const Cheat& edited) {
            return SnapshotCommand::push(nullptr, CheatCommands::edit(id, edited));
        };
    buildForm();
    setWindowTitle("NKR - Edit a cheat of " + game.getName());
    m_actionButton->setText("Edit");
    m_titleField->setText(cheat.getDesc());
    m_codeBox->setPlainText(cheat.getLines());
    // The inactive button starts checked; both radio buttons share the group as parent and are
    // auto-exclusive, so checking Active here clears Inactive.
    if (cheat.getState())
        m_activeButton->setChecked(true);
    connect(m_actionButton, &QPushButton::clicked, this, &Cheat_UI::editCheat);
}

void Cheat_UI::buildForm()
{
    setObjectName("cheatDialog");
    setWindowFlag(Qt::Dialog);
    setModal(true);
    setFont(QFont("Geogia", 12));
    setWindowIcon(QIcon(":/icons/game"));

    m_stateGroup = new QGroupBox("State", this);
    m_titleLabel = new QLabel("Title", this);
    m_codeLabel = new QLabel("Code lines", this);
    m_titleField = new QLineEdit(this);
    m_titleField->setObjectName("titleField");
    // The desc column is declared varchar(256), so a title is never longer than the column.
    m_titleField->setMaxLength(256);
    m_titleField->setPlaceholderText("e.g: Unlimited money ");
    m_activeButton = new QRadioButton("Active", m_stateGroup);
    m_activeButton->setObjectName("activeButton");
    m_inactiveButton = new QRadioButton("Inactive", m_stateGroup);
    m_inactiveButton->setObjectName("inactiveButton");
    m_inactiveButton->setChecked(true);
    m_codeBox = new QTextEdit(this);
    m_codeBox->setObjectName("codeBox");
    m_codeBox->setAcceptRichText(false);
    // Tab goes on to the buttons: a code never needs a typed tab (a space parts address and
    // value), and a pasted code keeps the tabs it has.
    m_codeBox->setTabChangesFocus(true);
    // Codes line up in columns of digits, one code per line, as PCSX2 reads them.
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (!QFontInfo(fixed).fixedPitch()) {
        // A platform without a fixed font of its own gives its general font here.
        fixed.setFamily("monospace");
        fixed.setStyleHint(QFont::TypeWriter);
    }
    // The fixed font takes the dialog's point size, so the code is as large as the rest of the
    // form.
    fixed.setPointSize(font().pointSize());
    m_codeBox->setFont(fixed);
    // Without wrapping each code stays on one visual line, so a mark from markProblems covers
    // exactly one code.
    m_codeBox->setLineWrapMode(QTextEdit::NoWrap);
    m_codeBox->setPlaceholderText(codeHelp);
    m_problemLabel = new QLabel(this);
    m_problemLabel->setObjectName("codeProblemsLabel");
    m_problemLabel->setStyleSheet("color: #b00000;");
    m_problemLabel->setWordWrap(true);
    m_problemLabel->hide();
    // Checked once the user pauses, not on every key.
    m_checkTimer = new QTimer(this);
    m_checkTimer->setObjectName("codeCheckTimer");
    m_checkTimer->setSingleShot(true);
    m_checkTimer->setInterval(300);
    // Each textChanged restarts the single-shot timer, so the check runs 300 ms after the last
    // change: five keys 100 ms apart give one check, 300 ms after the fifth. qOverload<> picks the
    // start() without arguments, which keeps the interval set above.
    connect(m_codeBox, &QTextEdit::textChanged, m_checkTimer, qOverload<>(&QTimer::start));
    connect(m_checkTimer, &QTimer::timeout, this,
            [this] { markProblems(CodeCheck::check(m_codeBox->toPlainText())); });
    m_actionButton = new QPushButton(this);
    m_actionButton->setObjectName("actionButton");
    m_actionButton->setCursor(Qt::PointingHandCursor);
    m_cancelButton = new QPushButton(QIcon(":/icons/ko"), "Cancel", this);
    m_cancelButton->setObjectName("cancelButton");
    m_cancelButton->setCursor(Qt::PointingHandCursor);
    connect(m_cancelButton, &QPushButton::clicked, this, &QWidget::hide);

    m_stateLayout = new QVBoxLayout;
    m_stateLayout->addWidget(m_activeButton);
    m_stateLayout->addWidget(m_inactiveButton);
    m_stateGroup->setLayout(m_stateLayout);

    m_leftColumn = new QVBoxLayout;
    m_leftColumn->addWidget(m_titleLabel);
    m_leftColumn->addWidget(m_titleField);
    m_leftColumn->addWidget(m_stateGroup);
    m_leftColumn->addWidget(m_actionButton);
    m_leftColumn->addWidget(m_cancelButton);
    m_rightColumn = new QVBoxLayout;
    m_rightColumn->addWidget(m_codeLabel);
    m_rightColumn->addWidget(m_codeBox);
    m_rightColumn->addWidget(m_problemLabel);
    m_mainLayout = new QHBoxLayout(this);
    m_mainLayout->addLayout(m_leftColumn);
    m_mainLayout->addLayout(m_rightColumn);
}

// Everything is stored exactly as typed; the code was checked before (codeAccepted).
Cheat Cheat_UI::readForm() const
{
    // Inactive has no reading of its own: the state is true exactly when Active is checked.
    return Cheat(0, QString(), m_titleField->text(), m_codeBox->toPlainText(),
                 m_activeButton->isChecked());
}

void Cheat_UI::markProblems(const QList<CodeProblem>& problems)
{
    QList<QTextEdit::ExtraSelection> marks;
    QTextDocument* document = m_codeBox->document();
    for (const CodeProblem& problem : problems) {
        const QTextBlock block = document->findBlockByNumber(problem.line - 1);
        if (!block.isValid())
            continue;
        QTextEdit::ExtraSelection mark;
        // The cursor sits in the block and FullWidthSelection paints the whole width of the line,
        // so even an empty line shows its mark.
        mark.cursor = QTextCursor(block);
        mark.format.setBackground(QColor(255, 205, 205));
        mark.format.setProperty(QTextFormat::FullWidthSelection, true);
        marks << mark;
    }
    // The whole list replaces the earlier marks, so lines fixed since the last check lose their
    // colour, and an empty list clears them all.
    m_codeBox->setExtraSelections(marks);
    const QStringList described = CodeCheck::describe(problems);
    // At most three descriptions are shown: with five problems the label holds the first three and
    // a line of "...".
    m_problemLabel->setText(described.mid(0, 3).join('\n') +
                            (described.size() > 3 ? QStringLiteral("\n...") : QString()));
    // Hidden when nothing is wrong, so no empty label takes room under the code box.
    m_problemLabel->setVisible(!problems.isEmpty());
}

bool Cheat_UI::codeAccepted()
{
    // The pending timed check is dropped: the check below covers the same text now, and
    // markProblems brings the marks up to date before the question is asked.
    m_checkTimer->stop();
    const QList<CodeProblem> problems = CodeCheck::check(m_codeBox->toPlainText());
    markProblems(problems);
    if (problems.isEmpty())
        return true;
    QString details;
    const QString text =
        "PCSX2 will not run these lines as typed:\n\n" +
        MessageText::brief(CodeCheck::describe(problems), &details, "Lines PCSX2 will not run") +
        "\n\nKeep the code as typed?\nYes: store it as it is.\nNo: go back and fix it (the lines "
        "are marked).";
    // No is the default button, so Enter sends the user back to the marked lines rather than
    // storing them.
    if (Prompt::withDetails(Prompt::Question, this, "Code problems", text, details,
                            QMessageBox::Yes | QMessageBox::No,
                            QMessageBox::No) == QMessageBox::Yes)
        return true;
    m_codeBox->setFocus();
    return false;
}

void Cheat_UI::storeFailed(const QString& text, const Result& stored)
{
    // SQLite's reason (a full disk, a file held by another program) says what to do about
    // it; the dialog stays open with everything typed, so the user can try again.
    Prompt::warning(this, "Fail", text + "\n" + stored.reason, QMessageBox::Ok);
}

bool Cheat_UI::hasContent()
{
    // Trimmed, so a title or code of only spaces and newlines counts as empty; either one filled
    // is enough.
    if (!m_titleField->text().trimmed().isEmpty() || !m_codeBox->toPlainText().trimmed().isEmpty())
        return true;
    // Neither a name in the list nor anything for PCSX2 to run.
    Prompt::warning(this, "Fail", "Type a title or a code: a cheat with neither is not stored.",
                    QMessageBox::Ok);
    m_titleField->setFocus();
    return false;
}

void Cheat_UI::addCheat()
{
    // hasContent comes first: an empty form gets its own warning and never reaches the
    // code-problem question.
    if (!hasContent() || !codeAccepted())
        return;
    const Result stored = m_store(readForm());
    // On failure the dialog is not accepted and keeps everything typed, so pressing the button
    // again retries the same store.
    if (!stored) {
        storeFailed("Cannot add the cheat. This is not supposed to happen. Restart the program "
                    "and try again",
                    stored);
        return;
    }
    Prompt::information(this, "Cheat added", "The cheat has been added", QMessageBox::Ok);
    // The only place the add form ends its modal run, after the store succeeded.
    accept();
}

void Cheat_UI::editCheat()
{
    // Same order as in addCheat: the content test, then the code check, then the store.
    if (!hasContent() || !codeAccepted())
        return;
    // The update keeps the cheat's own id and game whatever the record holds.
    const Result stored = m_store(readForm());
    if (!stored) {
        storeFailed("Cannot edit the cheat. This is not supposed to happen. Restart the program "
                    "and try again",
                    stored);
        return;
    }
    Prompt::information(this, "Cheat edited", "The cheat has been edited", QMessageBox::Ok);
    // The only place the edit form ends its modal run, after the store succeeded.
    accept();
}
