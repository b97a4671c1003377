/*
 * Runs a dialog modally and deletes it, returning Rejected if it was destroyed while running.
 */
#include "app/ModalRun.h"

#include <QDialog>
#include <QPointer>

int ModalRun::exec(QDialog* created)
{
    QPointer<QDialog> dialog = created;
    const int result = dialog->exec();
    if (!dialog)
        return QDialog::Rejected;
    delete dialog;
    return result;
}
