#include "app/ui/Options_UI.h"

#include "app/data/AppPaths.h"
#include "app/data/Pcsx2Folder.h"
#include "app/data/Settings.h"
#include "app/ui/Prompt.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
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
    // The path can be typed or pasted, and is checked on "Validate". A stored folder that
    // does not exist (the "C:/" default on a first start elsewhere than Windows, a PCSX2
    // that moved) gives way to the emulator's folder found on this computer; it is stored
    // only when the user validates.
    m_stored = readPath();
    m_path = new QLineEdit(Pcsx2Folder::proposal(m_stored), this);
    if (m_path->text() != m_stored)
        m_path->setToolTip("PCSX2's cheats folder found on this computer.\nPress \"Validate\" "
                           "to keep it.");
    m_path->setObjectName("pathEdit");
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

QString Options_UI::typedPath() const
{
    return QDir::fromNativeSeparators(m_path->text().trimmed());
}

void Options_UI::changeDir()
{
    // Where the typed path leads: the folder itself, or the nearest folder above it that
    // exists, so that a path typed halfway is finished in the dialog.
    QString start = typedPath();
    if (QDir::isAbsolutePath(start)) {
        while (!QFileInfo(start).isDir() && QFileInfo(start).path() != start)
            start = QFileInfo(start).path();
    }
    if (!QFileInfo(start).isDir() || QDir(start).isRoot())
        start = Pcsx2Folder::startFolder(typedPath());
    const QString folder = Prompt::getExistingDirectory(
        this, "Please choose the *pcsx2*/cheats folder", start, QFileDialog::ShowDirsOnly);
    if (!folder.isEmpty())
        m_path->setText(folder);
}

void Options_UI::save()
{
    const QString path = typedPath();
    const bool update = m_update->isChecked();
    // A typed folder that is not there would only make every "Save & Quit" fail later.
    // The stored one is let stand as it is: it may be on a drive that is not plugged in.
    if (path != m_stored && !QFileInfo(path).isDir()) {
        Prompt::warning(this, "Folder not found",
                        path.isEmpty()
                            ? QString("No folder was given.\nType the path of PCSX2's \"cheats\" "
                                      "folder, or choose it with the folder button.")
                            : "The folder\n" + path +
                                  "\ndoes not exist. Type the path of PCSX2's \"cheats\" "
                                  "folder, or choose it with the folder button.");
        m_path->setFocus();
        m_path->selectAll();
        return;
    }
    // Closing as if saved after a failed write would silently drop the user's choice.
    if (!writeOptions(path, update).ok) {
        Prompt::warning(this, "Fail",
                        "The settings could not be saved in\n" +
                            AppPaths::path("/config/options.ini") +
                            "\nCheck that this folder can be written to, then try again.");
        return;
    }
    emit saved();
    deleteLater();
}
