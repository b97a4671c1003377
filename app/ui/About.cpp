/*
 * Builds the about dialog in its constructor: a column of logo, version and links, data folder and
 * OK button, beside a read-only history text. Every widget and layout belongs to the dialog and
 * goes with it, and the dialog deletes itself both when it finishes and when OK is clicked.
 */
#include "app/ui/About.h"

#include "app/data/AppPaths.h"
#include "app/data/Constants.h"

#include <QFont>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

About::About(QWidget* parent) : QDialog(nullptr)
{
    // Made without a parent and then given one with the Qt::Dialog flag, so it stays a separate
    // window over parent instead of becoming a widget inside it.
    setParent(parent, Qt::Dialog);
    setObjectName("aboutDialog");
    setWindowTitle("About NKR");
    setWindowIcon(QIcon(":/icons/nkr"));
    setModal(true);
    connect(this, &QDialog::finished, this, &QObject::deleteLater);
    setFont(QFont("verdana", 10));

    m_logo = new QLabel(this);
    m_logo->setObjectName("logoLabel");
    m_logo->setPixmap(QPixmap(":/icons/nkr"));

    m_info = new QLabel(this);
    m_info->setObjectName("infoLabel");
    m_info->setTextFormat(Qt::RichText);
    m_info->setText("Version: <b>" + APP_VERSION +
                    "</b><br/>Contact: <a href=" + "\"mailto:" + CONTACT_MAIL + "\">" +
                    CONTACT_MAIL + "</a><br/>Official Twitter: <a href=" + "\"" + SOCIAL_URL +
                    "\">" + SOCIAL_HANDLE + "</a>");
    // The mail link goes to the mail program, the other to the browser.
    m_info->setTextInteractionFlags(Qt::TextBrowserInteraction);
    m_info->setOpenExternalLinks(true);

    // Where the library is, for a user who looks for it, backs it up or moves it along.
    m_folder = new QLabel(this);
    m_folder->setObjectName("folderLabel");
    // Plain text so a folder path holding "<" or "&" shows as written rather than being read as
    // markup, unlike the rich-text label above.
    m_folder->setTextFormat(Qt::PlainText);
    m_folder->setText(AppPaths::choice().said());
    m_folder->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_ok = new QPushButton("OK", this);
    m_ok->setObjectName("okButton");
    // OK deletes the dialog directly rather than through accept; Escape or the window's close
    // button end it through finished instead.
    connect(m_ok, &QPushButton::clicked, this, &QObject::deleteLater);

    m_history = new QTextEdit(this);
    m_history->setObjectName("historyText");
    m_history->setPlainText(
        "NKR was created on april 2016. I started developing the program by finding that many "
        "people do not understand the pcsx2 cheats system. Since its creation, several "
        "improvements have been made thanks to the remarks and ideas of the community. I am very "
        "pleasantly suprised by the growing number of downloads, and for that, I would like to "
        "thank each user.");
    m_history->setReadOnly(true);

    m_column = new QVBoxLayout;
    m_column->addWidget(m_logo);
    m_column->addWidget(m_info);
    m_column->addWidget(m_folder);
    m_column->addWidget(m_ok);
    m_layout = new QHBoxLayout(this);
    m_layout->addLayout(m_column);
    m_layout->addWidget(m_history);
}
