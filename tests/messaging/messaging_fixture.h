/*
 * Gives the messaging tests a common setup, access to the fake server's store and the log files,
 * and a check at teardown that the server noted no violations.
 */
#pragma once
#include "common/server_request.h"
#include "fake_server/endpoints_messaging.h"
#include "support/fake_server_folder.h"
#include "support/qstring_printer.h"
#include "support/recording_message_box.h"
#include "support/request_waits.h"

#include <QFileInfo>

// A program folder, the fake server with the sample store logged in, and boxes answered from
// a queue.
class MessagingFixture : public FakeServerFolder {
protected:
    void SetUp() override {
        FakeServerFolder::SetUp();
        SetHttpTimeoutsOverride(kPatientRequestWaits);
    }
    void TearDown() override {
        EXPECT_TRUE(server.violations().empty());
        FakeServerFolder::TearDown();
    }
    // Runs f inside withStore(); what f changes is what the server answers from afterwards.
    template <class F>
    void store(F f) {
        server.withStore([&](FakeStore& s) { f(MessagingFake(s), s); });
    }
    // Hands out a copy, so a test can inspect the state after withStore() has returned.
    MessagingFakeState stored() {
        MessagingFakeState copy;
        server.withStore([&](FakeStore& s) { copy = MessagingFake(s); });
        return copy;
    }
    QString mainLog() const { return readAll(QFileInfo(LogFilePath(QString())).fileName()); }
    QString traces() const { return readAll(QFileInfo(LogFilePath(QStringLiteral("_WinHttp"))).fileName()); }
    ScopedMessageBox boxes;
};
