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

    // The hint of a list showing rows rows: none while it shows some; when a search
    // left it empty, how to see everything again; else empty, what fills the list.
    static QString text(int rows, bool filtered, const QString& empty);
};
