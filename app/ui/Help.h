#pragma once

#include <QDialog>

class QDialogButtonBox;
class QTextBrowser;
class QVBoxLayout;

// The page F1 opens: the keys of the game list and of the cheat window and the road from
// a new game to its cheat file in PCSX2. The page is shipped inside the program
// (":/help/help.html"), so it is there without a network or a browser.
class Help : public QDialog
{
    Q_OBJECT

public:
    explicit Help(QWidget* parent);

private:
    QTextBrowser* m_text;
    QDialogButtonBox* m_buttons;
    QVBoxLayout* m_layout;
};
