#pragma once

#include <QString>

class QAbstractItemView;

// The one line an empty list shows in place of its rows: what to do to fill it.
class EmptyListHint
{
public:
    // Paints text (when not empty) in the middle of the view's viewport, in a quiet
    // colour and cut short with "..." when the list is too narrow. Called from the
    // view's paintEvent, after the view has painted itself.
    static void paint(QAbstractItemView* view, const QString& text);
};
