/*
 * Remembers, in one process-wide set, which orders have shown menu lines, and uses it to decide
 * whether a reply without a menu can be believed. NoteMenuShown writes the set, the registered
 * reset empties it, and the questions below read it, each under the same mutex.
 */
#include "orders/detail/menu_witness.h"

#include "common/reset.h"

#include <QMutex>
#include <QSet>

namespace {
struct MenuWitness {
    QMutex lock;
    QSet<QString> withLines;  // path + "#" + number
};
MenuWitness& menuWitness() {
    static MenuWitness witness;
    return witness;
}
const GlobalReset resetMenuWitness("menuWitness", [] {
    QMutexLocker hold(&menuWitness().lock);
    menuWitness().withLines.clear();
});

QString witnessKey(const QString& orderPath, qint32 orderNo) { return orderPath + u'#' + QString::number(orderNo); }
}  // namespace

void NoteMenuShown(const QString& orderPath, qint32 orderNo, const OrderMenuField& load) {
    if (!load.whole()) return;
    // Worked out before the lock is taken, so the mutex covers only the change to the set.
    const bool lines = HasMenuLines(load);
    MenuWitness& w = menuWitness();
    QMutexLocker hold(&w.lock);
    if (lines)
        w.withLines.insert(witnessKey(orderPath, orderNo));
    else
        w.withLines.remove(witnessKey(orderPath, orderNo));
}

bool MenuLinesShown(const QString& orderPath, qint32 orderNo) {
    MenuWitness& w = menuWitness();
    QMutexLocker hold(&w.lock);
    return w.withLines.contains(witnessKey(orderPath, orderNo));
}

bool MenuWitnessDenies(const QString& orderPath, qint32 orderNo, const OrderMenuField& load) {
    // Only the NoMenuShown verdict is denied; a load with another verdict passes here even while
    // the order's lines are on record.
    return load.verdict == OrderReplyVerdict::NoMenuShown && MenuLinesShown(orderPath, orderNo);
}

bool ConfirmsNoMenu(const QString& orderPath, qint32 orderNo, const OrderMenuField& fresh) {
    return ShowsNoMenu(fresh) && !MenuWitnessDenies(orderPath, orderNo, fresh);
}

QString UnconfirmedEmptyMenuTextFor(const QString& orderPath, qint32 orderNo, const OrderMenuField& fresh,
                                    const QString& failedText) {
    if (MenuWitnessDenies(orderPath, orderNo, fresh)) return kOrderReopenText;
    return UnconfirmedEmptyMenuText(fresh, failedText);
}
