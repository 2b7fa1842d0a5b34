#pragma once
#include "orders/detail/ui/order_detail_form.h"
#include "support/when_ready.h"

#include <QApplication>
#include <QWidget>

#include <functional>
#include <utility>

// Closes the next modal dialog once it is up (a detail window once its load is back: a board
// checks the row by the order's own load before it opens one), after running `inside` in it.
inline void CloseDialogWhenShown(std::function<void(QWidget*)> inside = {}) {
    WhenReady(
        [] {
            QWidget* dialog = QApplication::activeModalWidget();
            auto* detail = dynamic_cast<OrderDetailForm*>(dialog);
            return dialog && (!detail || (detail->loadAnswered() && !detail->picWait->isVisible()));
        },
        [inside = std::move(inside)] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (inside) inside(dialog);
            dialog->close();
        });
}
