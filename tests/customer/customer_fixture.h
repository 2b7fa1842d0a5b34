#pragma once
#include "fake_server/endpoints_customer.h"
#include "fake_server/endpoints_login.h"
#include "state/program_state.h"
#include "support/recording_message_box.h"
#include "support/temp_program_folder.h"

// A program folder, the fake server with the sample store logged in, and boxes answered
// from a queue.
class CustomerFixture : public TempProgramFolder {
protected:
    void SetUp() override {
        TempProgramFolder::SetUp();
        ASSERT_TRUE(server.start());
        g_Shell = ShellGlobals{};
        g_Shell.g_ServerURL = server.baseUrl();
        g_Shell.g_LoginID = QStringLiteral("sample");
        g_Shell.g_LoginPW = QStringLiteral("sample");
    }
    void TearDown() override {
        EXPECT_TRUE(server.violations().empty());
        server.stop();
        TempProgramFolder::TearDown();
    }
    CustomerFakeState& customer(FakeStore& s) { return CustomerFake(s); }
    template <class F>
    void store(F f) {
        server.withStore([&](FakeStore& s) { f(CustomerFake(s), LoginFake(s).sellerCode); });
    }
    // The last request to the path.
    FakeRequest last(const std::string& path) const {
        FakeRequest found;
        for (const FakeRequest& r : server.requests())
            if (r.path == path) found = r;
        return found;
    }
    FakeServer server;
    ScopedMessageBox boxes;
};
