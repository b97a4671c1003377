#pragma once

#include <QDialog>

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// The settings dialog: the PCSX2 cheats folder and the automatic update switch of
// options.ini. Shown without waiting by its opener; it is modal and deletes itself
// however it ends, and writes nothing unless "Validate" is pressed. The folder can be
// typed or chosen; a new one that does not exist is refused with a message.
class Options_UI : public QDialog
{
    Q_OBJECT

public:
    explicit Options_UI(QWidget* parent);

signals:
    // The settings were written; the dialog closes.
    void saved();

public slots:
    void changeDir();
    void save();

private:
    // The path field's text without the blanks around it, with forward slashes.
    QString typedPath() const;

    QCheckBox* m_update;
    QLabel* m_pathLabel;
    QLineEdit* m_path;
    QPushButton* m_folderButton;
    QPushButton* m_validate;
    QPushButton* m_cancel;
    QHBoxLayout* m_pathRow;
    QHBoxLayout* m_buttonRow;
    QVBoxLayout* m_layout;
    QString m_stored; // the folder in options.ini when the dialog opened
};
