// Runs the fake vendor server on its own, e.g. for trying the client by hand:
//   kvfakeserver --port 8080 --sample [--sample-printers DIR] [--analysis-orders N [--analysis-members M]]
//                [--cut-replies PATH]... [--lose-reply PATH]... [--unreadable-reply PATH]...
//                [--fields-reversed PATH]... [--records-first PATH]... [--field-moved PATH NAME POSITION]...
//                [--cut-after PATH MARKER]... [--delay-reply PATH MS]... [--field-like-text] [--own-closing-text]
//                [--glued-answer-word] [--forged-record-text NUMBER] [--reopened-field-text]
//                [--typed-value NAME VALUE]... [--typed-in-record NUMBER] [--typed-field NAME]
//                [--order-field BOARD NUMBER NAME VALUE]...
// --sample serves the sample store live (sample_store.h): on the machine's clock from now,
// with a menu that covers its orders. --sample-printers gives the client's program folder DIR
// the sample store's printers where its settings file names none. --analysis-orders gives the
// store N past orders of each kind and N / 5 members (or M) for the start-up copy of the
// analysis database. --cut-replies cuts every reply of the path inside its last field.
// --lose-reply applies the next request to PATH and closes its connection without an answer;
// --unreadable-reply answers it with status 200 and the web server's warning page (each may be
// given more than once, one path each). --fields-reversed sends every reply of the path with
// its fields and blocks back to front (a list's records in their order, the fields inside each
// reversed too), --records-first with its blocks before its fields, --field-moved with the field
// (or blocks) NAME at POSITION (0 first, -1 last). --cut-after breaks the next reply of the path
// off just after the first MARKER in it. --delay-reply answers every request of the path MS
// milliseconds late (a slow server, for trying what staff do while a window waits).
// --field-like-text puts text shaped like the replies'
// own fields and blocks into every free-text value the server sends (a memo, a name, an
// address, a menu's names), in whichever order the other switches give. --own-closing-text
// ends every free-text value early with its own closing marker followed by every field of the
// reply with a forged value, as a hostile customer types it. --glued-answer-word glues the
// reply's answer word to its first field ("성공a[1]a"). --forged-record-text has one
// free-text value per reply end itself, type the rest of its record, a whole record in order
// NUMBER's number and re-open its own field, so the server's closing closes it;
// --reopened-field-text has one end itself, type forged fields and re-open the last field of its
// level. --typed-value gives a typed field a value of the test's (else the forged record copies
// the customer's own, the forged fields are 7707707, a menu is one line 가짜메뉴 x9),
// --typed-in-record types into the record (or order reply) of that number, --typed-field into
// that field. --order-field gives the field NAME of the store's order NUMBER on BOARD (takeout,
// delivery, reservation or waiting) the VALUE, as its customer wrote it (a memo of any text).
#include "fake_server/endpoints_analysis.h"
#include "fake_server/endpoints_delivery.h"
#include "fake_server/endpoints_reservation.h"
#include "fake_server/endpoints_takeout.h"
#include "fake_server/endpoints_waiting.h"
#include "fake_server/fake_server.h"
#include "fake_server/sample_store.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

namespace {
volatile std::sig_atomic_t g_stop = 0;
void onSignal(int) { g_stop = 1; }
}  // namespace

int main(int argc, char** argv) {
    int port = 0;
    bool sample = false;
    int analysisOrders = 0;
    int analysisMembers = -1;
    QString printersFolder;
    std::vector<std::string> cutPaths;
    std::vector<std::pair<std::string, int>> lostReplies;  // path, status (0: no answer)
    std::vector<std::pair<std::string, FieldOrder>> fieldOrders;
    bool fieldLikeText = false;
    bool ownClosingText = false;
    bool gluedAnswerWord = false;
    std::string forgedNumber;
    bool reopenedField = false;
    HostileText hostile;
    std::vector<std::pair<std::string, std::string>> cutsAfter;  // path, marker
    std::vector<std::pair<std::string, int>> delays;              // path, milliseconds
    struct OrderField {
        std::string board, name, value;
        int number;
    };
    std::vector<OrderField> orderFields;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) {
            port = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--sample") == 0) {
            sample = true;
        } else if (std::strcmp(argv[i], "--sample-printers") == 0 && i + 1 < argc) {
            printersFolder = QString::fromLocal8Bit(argv[++i]);
        } else if (std::strcmp(argv[i], "--analysis-orders") == 0 && i + 1 < argc) {
            analysisOrders = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--analysis-members") == 0 && i + 1 < argc) {
            analysisMembers = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--cut-replies") == 0 && i + 1 < argc) {
            cutPaths.emplace_back(argv[++i]);
        } else if (std::strcmp(argv[i], "--lose-reply") == 0 && i + 1 < argc) {
            lostReplies.emplace_back(argv[++i], 0);
        } else if (std::strcmp(argv[i], "--unreadable-reply") == 0 && i + 1 < argc) {
            lostReplies.emplace_back(argv[++i], 200);
        } else if (std::strcmp(argv[i], "--fields-reversed") == 0 && i + 1 < argc) {
            fieldOrders.emplace_back(argv[++i], FieldOrder{FieldOrder::Kind::Reversed, {}, 0, {}, true});
        } else if (std::strcmp(argv[i], "--records-first") == 0 && i + 1 < argc) {
            fieldOrders.emplace_back(argv[++i], FieldOrder{FieldOrder::Kind::BlocksFirst, {}, 0, {}});
        } else if (std::strcmp(argv[i], "--field-moved") == 0 && i + 3 < argc) {
            const std::string path = argv[++i];
            const std::string name = argv[++i];
            fieldOrders.emplace_back(path, FieldOrder{FieldOrder::Kind::Moved, name, std::atoi(argv[++i]), {}});
        } else if (std::strcmp(argv[i], "--field-like-text") == 0) {
            fieldLikeText = true;
        } else if (std::strcmp(argv[i], "--own-closing-text") == 0) {
            ownClosingText = true;
        } else if (std::strcmp(argv[i], "--glued-answer-word") == 0) {
            gluedAnswerWord = true;
        } else if (std::strcmp(argv[i], "--forged-record-text") == 0 && i + 1 < argc) {
            forgedNumber = argv[++i];
        } else if (std::strcmp(argv[i], "--reopened-field-text") == 0) {
            reopenedField = true;
        } else if (std::strcmp(argv[i], "--typed-value") == 0 && i + 2 < argc) {
            const std::string name = argv[++i];
            hostile.values[name] = argv[++i];
        } else if (std::strcmp(argv[i], "--typed-in-record") == 0 && i + 1 < argc) {
            hostile.inRecord = argv[++i];
        } else if (std::strcmp(argv[i], "--typed-field") == 0 && i + 1 < argc) {
            hostile.field = argv[++i];
        } else if (std::strcmp(argv[i], "--cut-after") == 0 && i + 2 < argc) {
            const std::string path = argv[++i];
            cutsAfter.emplace_back(path, argv[++i]);
        } else if (std::strcmp(argv[i], "--delay-reply") == 0 && i + 2 < argc) {
            const std::string path = argv[++i];
            delays.emplace_back(path, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--order-field") == 0 && i + 4 < argc) {
            OrderField f;
            f.board = argv[++i];
            f.number = std::atoi(argv[++i]);
            f.name = argv[++i];
            f.value = argv[++i];
            orderFields.push_back(f);
        } else {
            std::fprintf(stderr,
                         "usage: %s [--port N] [--sample] [--sample-printers DIR] [--analysis-orders N [--analysis-members M]] "
                         "[--cut-replies PATH]... [--lose-reply PATH] [--unreadable-reply PATH] [--fields-reversed PATH] "
                         "[--records-first PATH] [--field-moved PATH NAME POSITION] [--cut-after PATH MARKER] [--delay-reply PATH MS] "
                         "[--field-like-text] [--own-closing-text] [--glued-answer-word] [--forged-record-text NUMBER] "
                         "[--reopened-field-text] [--typed-value NAME VALUE] [--typed-in-record NUMBER] [--typed-field NAME] "
                         "[--order-field BOARD NUMBER NAME VALUE]\n",
                         argv[0]);
            return 2;
        }
    }
    FakeServer server;
    // The server always holds the sample store (id "sample", password "sample"); without
    // --sample it stands still as the tests know it.
    if (sample) server.withStore(MakeSampleStoreLive);
    if (analysisOrders > 0) {
        server.withStore([&](FakeStore& store) {
            AnalysisFake(store).ordersPerKind = analysisOrders;
            AnalysisFake(store).members = analysisMembers >= 0 ? analysisMembers : analysisOrders / 5;
            PrepareAnalysisReplies(store);
        });
    }
    for (const OrderField& f : orderFields) {
        bool found = false;
        server.withStore([&f, &found](FakeStore& s) {
            const auto set = [&f, &found](auto& records) {
                for (auto& r : records)
                    if (r.num == f.number) {
                        r.fields[f.name] = f.value;
                        found = true;
                    }
            };
            if (f.board == "takeout") set(TakeoutFake(s).orders);
            if (f.board == "delivery") set(DeliveryFake(s).orders);
            if (f.board == "reservation") set(ReservationFake(s).reservations);
            if (f.board == "waiting") set(WaitingFake(s).entries);
        });
        if (!found) {
            std::fprintf(stderr, "no %s order %d\n", f.board.c_str(), f.number);
            return 2;
        }
    }
    for (const auto& [path, order] : fieldOrders) server.setFieldOrder(path, order);
    server.setFieldLikeText(fieldLikeText);
    server.setOwnClosingText(ownClosingText);
    server.setGluedAnswerWord(gluedAnswerWord);
    server.setForgedRecordText(forgedNumber, hostile);
    server.setReopenedFieldText(reopenedField, hostile);
    for (const auto& [path, marker] : cutsAfter) server.cutRepliesAfter(path, 1, marker);
    for (const auto& [path, ms] : delays) server.setPathDelayMs(path, ms);
    for (const std::string& path : cutPaths) server.cutReplies(path, -1);
    for (const auto& [path, status] : lostReplies)
        server.loseReplies(path, 1, status, status == 0 ? std::string() : kUnreadableReply);
    if (!server.start(port)) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    // Only a server that listens touches the client's folder.
    if (!printersFolder.isEmpty() && !SeedSamplePrinterSettings(printersFolder)) {
        std::fprintf(stderr, "cannot write the sample printers into %s\n", qPrintable(printersFolder));
        server.stop();
        return 1;
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::printf("%s\n", qPrintable(server.baseUrl()));
    std::fflush(stdout);
    while (!g_stop) pause();
    server.stop();
    return 0;
}
