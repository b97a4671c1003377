#include "app/ui/ModalRun.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

int ModalRun::exec(QDialog* created, QWidget* keyboardAfter)
{
    // Once the dialog and the boxes it showed have gone, the window manager may leave no
    // window active, and the keyboard would reach nothing: it is given back (by default
    // where it was or, with no window active, to the dialog's parent).
    QPointer<QWidget> focus = keyboardAfter                 ? keyboardAfter
                              : QApplication::focusWidget() ? QApplication::focusWidget()
                                                            : created->parentWidget();
    QPointer<QDialog> dialog = created;
    int result = dialog->exec();
    if (dialog)
        delete dialog;
    else
        result = QDialog::Rejected;
    if (focus) {
        focus->window()->activateWindow();
        if (focus->focusPolicy() != Qt::NoFocus)
            focus->setFocus(Qt::OtherFocusReason);
    }
    return result;
}
