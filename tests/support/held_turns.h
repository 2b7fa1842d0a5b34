#pragma once
#include "common/ui/held_input.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <gtest/gtest.h>

// Lets what windows held while they waited be carried out: each window's turn is a call the
// event loop delivers, so the calls run until no window holds input any more.
inline void CarryOutHeldInput() {
    const QDeadlineTimer bound(30000);
    while (HeldInput::anyHolding() && !bound.hasExpired()) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        // A turn that waits for a window's request to end first.
        if (HeldInput::anyHolding()) QCoreApplication::processEvents();
    }
    EXPECT_FALSE(HeldInput::anyHolding()) << "held input was never carried out";
}
