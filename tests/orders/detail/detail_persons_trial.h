#pragma once
// Every persons box of a detail dialog (the persons panel's three forms) tried with every
// text staff might type: the count its form's 적용 sends in the persons text, or the refusal
// naming the box and nothing sent.
#include "orders/detail/ui/order_detail_form.h"
#include "support/typed_numbers.h"

#include <QLineEdit>
#include <QRegularExpression>

#include <array>
#include <functional>
#include <string>

// reopen: the dialog opened afresh on its order; apply: each form's 적용 (총인원, 남녀, 대소);
// path: the request whose checks2 carries the persons text.
inline void TryDetailPersons(OrderDetailForm* d, const std::function<void()>& reopen,
                             const std::array<std::function<void()>, 3>& apply, FakeServer& server,
                             const std::string& path, RecordingMessageBox& boxes) {
    const struct {
        int form;
        QLineEdit* box;
        const char* tag;
    } counts[] = {{0, d->Text8, "totalcount"}, {1, d->Text9, "sexmale"}, {1, d->Text10, "sexfemale"},
                  {2, d->Text11, "big"},       {2, d->Text12, "small"}};
    for (const auto& c : counts) {
        const QString tag = QString::fromUtf8(c.tag);
        const auto sent = [read = SentField(server, path, "checks2"), tag]() -> std::optional<QString> {
            const std::optional<QString> v = read();
            if (!v) return v;
            return QRegularExpression(QStringLiteral("<%1>(.*)</%1>").arg(tag)).match(*v).captured(1);
        };
        TryNumberBox({std::string("persons ") + c.tag,
                      [&] {
                          reopen();
                          // Every count as a load would put it in: the try is the only typing.
                          for (QLineEdit* box : {d->Text8, d->Text9, d->Text10, d->Text11, d->Text12})
                              box->setText(QStringLiteral("2"));
                          d->showPersonsFrame(c.form);
                          server.clearRequests();
                          return c.box;
                      },
                      apply[static_cast<size_t>(c.form)], sent},
                     boxes);
    }
}
