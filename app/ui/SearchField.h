#pragma once

#include <QLineEdit>

// The search field of a tool bar, with Qt's clear button. Escape first clears the search;
// only an empty field passes Escape on to its window, so that the key that closes the
// cheat window never does so while the user is still searching.
class SearchField : public QLineEdit
{
    Q_OBJECT

public:
    explicit SearchField(QWidget* parent);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
