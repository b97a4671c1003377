#include "app/Options_UI.h"

#include "app/AppPaths.h"
#include "app/Pcsx2Folder.h"
#include "app/Prompt.h"
#include "app/Settings.h"

#include <QCheckBox>
#include <QFont>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Options_UI::Options_UI(QWidget* parent) : QDialog(nullptr)
{
    setParent(parent, Qt::Dialog);
    setModal(true);
    setObjectName("optionsDialog");
    setWindowTitle("Settings");
    setWindowIcon(QIcon(":/icons/options"));
    // The opener only calls show(), so the dialog cleans up after itself whichever way
    // it is finished (Escape, the close button).
    connect(this, &QDialog::finished, this, &QObject::deleteLater);
    setFont(QFont("Verdana", 10));
    resize(500, 50);

    m_pathLabel = new QLabel("Current directory", this);
    // Read-only: the path changes only through the folder dialog. A stored folder that
    // does not exist (the "C:/" default on a first start elsewhere than Windows, a PCSX2
    // that moved) gives way to the emulator's folder found on this computer; it is stored
    // only when the user validates.
    const QString stored = readPath();
    m_path = new QLineEdit(Pcsx2Folder::proposal(stored), this);
    if (m_path->text() != stored)
        m_path->setToolTip("PCSX2's cheats folder found on this computer.\nPress \"Validate\" "
                           "to keep it.");
    m_path->setObjectName("pathEdit");
    m_path->setReadOnly(true);
    m_folderButton = new QPushButton(QIcon(":/icons/folder"), QString(), this);
    m_folderButton->setObjectName("folderButton");
    connect(m_folderButton, &QPushButton::clicked, this, &Options_UI::changeDir);

    m_update = new QCheckBox("Automatically check for updates", this);
    m_update->setObjectName("updateCheck");
    m_update->setChecked(readUpdate());

    m_validate = new QPushButton(QIcon(":/icons/ok"), "Validate", this);
    m_validate->setObjectName("validateButton");
    connect(m_validate, &QPushButton::clicked, this, &Options_UI::save);
    m_cancel = new QPushButton(QIcon(":/icons/ko"), "Cancel", this);
    m_cancel->setObjectName("cancelButton");
    connect(m_cancel, &QPushButton::clicked, this, &QObject::deleteLater);

    m_pathRow = new QHBoxLayout;
    m_pathRow->addWidget(m_pathLabel);
    m_pathRow->addWidget(m_path);
    m_pathRow->addWidget(m_folderButton);
    m_buttonRow = new QHBoxLayout;
    m_buttonRow->addWidget(m_validate);
    m_buttonRow->addWidget(m_cancel);
    m_layout = new QVBoxLayout(this);
    m_layout->addLayout(m_pathRow);
    m_layout->addWidget(m_update);
    m_layout->addLayout(m_buttonRow);
}

void Options_UI::changeDir()
{
    const QString folder = Prompt::getExistingDirectory(
        this, "Please choose the *pcsx2*/cheats folder", Pcsx2Folder::startFolder(m_path->text()),
        QFileDialog::ShowDirsOnly);
    if (!folder.isEmpty())
        m_path->setText(folder);
}

void Options_UI::save()
{
    const QString path = m_path->text();
    const bool update = m_update->isChecked();
    // Closing as if saved after a failed write would silently drop the user's choice.
    if (!writeOptions(path, update).ok) {
        Prompt::warning(this, "Fail",
                        "The settings could not be saved in\n" +
                            AppPaths::path("/config/options.ini") +
                            "\nCheck that this folder can be written to, then try again.");
        return;
    }
    deleteLater();
}
