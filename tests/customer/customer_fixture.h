#pragma once
#include "fake_server/endpoints_customer.h"
#include "fake_server/endpoints_login.h"
#include "support/recording_message_box.h"
#include "support/fake_server_folder.h"

// A program folder, the fake server with the sample store logged in, and boxes answered
// from a queue.
class CustomerFixture : public FakeServerFolder {
protected:
    void TearDown() override {
        EXPECT_TRUE(server.violations().empty());
        FakeServerFolder::TearDown();
    }
    template <class F>
    void store(F f) {
        server.withStore([&](FakeStore& s) { f(CustomerFake(s), LoginFake(s).sellerCode); });
    }
    ScopedMessageBox boxes;
};
