/*
 * Builds the modal help dialog: a text browser filled from the HTML page in the program's
 * resources, a Close button wired to reject, and a vertical layout. It is then handed to
 * WindowFit::open with a 560 by 560 size before the browser takes the keyboard.
 */
#include "app/ui/Help.h"

#include "app/ui/WindowFit.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QIcon>
#include <QTextBrowser>
#include <QVBoxLayout>

Help::Help(QWidget* parent) : QDialog(parent)
{
    setObjectName("helpDialog");
    setWindowTitle("NKR - Help");
    setWindowIcon(QIcon(":/icons/tuto"));
    setModal(true);

    m_text = new QTextBrowser(this);
    m_text->setObjectName("helpText");
    QFile page(":/help/help.html");
    // A page that cannot be opened leaves the browser empty; the dialog still opens.
    if (page.open(QIODevice::ReadOnly))
        m_text->setHtml(QString::fromUtf8(page.readAll()));
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    m_buttons->setObjectName("helpButtons");
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    m_layout = new QVBoxLayout(this);
    m_layout->addWidget(m_text);
    m_layout->addWidget(m_buttons);
    WindowFit::open(this, QSize(560, 560));
    // Arrows and Page Down scroll the page at once.
    m_text->setFocus();
}
