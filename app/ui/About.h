#pragma once

#include <QDialog>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QTextEdit;
class QVBoxLayout;

// The about dialog: logo, version, contact and social links, the folder that holds the
// library and settings, and a short history.
// Shown without waiting by its opener; it is modal and deletes itself when it ends.
class About : public QDialog
{
    Q_OBJECT

public:
    explicit About(QWidget* parent);

private:
    QLabel* m_logo;
    QLabel* m_info;
    QLabel* m_folder;
    QTextEdit* m_history;
    QPushButton* m_ok;
    QVBoxLayout* m_column;
    QHBoxLayout* m_layout;
};
