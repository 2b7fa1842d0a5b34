/*
 * Holds the button colours as lookups by command index, and the text rule for Enter in the
 * description box, with no widget involved. An index without an entry gives nullopt. In the editor
 * the release colours and the load style agree for each listed index, so a change in one switch
 * needs the same change in the other, or the button looks different after its first press.
 */
#include "menu_settings/window_frame_rules.h"

namespace {

const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);
const QColor kGrey(169, 169, 169);
const QColor kDark(64, 64, 64);
const QColor kBorderGrey(136, 136, 136);
const QColor kRed(255, 74, 74);
// One step away from kBlue in green and blue; the two are separate values, so merging them would
// change colours.
const QColor kPictureBlue(0, 142, 237);
const QColor kBlue(0, 141, 238);

// Text comes before face and press before release. All four are QColor, so the compiler does not
// notice swapped arguments.
PressRelease Pair(QColor pressText, QColor pressFace, QColor releaseText, QColor releaseFace) {
    return {{pressText, pressFace}, {releaseText, releaseFace}};
}

}  // namespace

std::optional<PressRelease> MenuEditorButtonColours(int index) {
    switch (index) {
    case 0: case 1: case 2: return Pair(kBlack, kWhite, kWhite, kGrey);
    case 3: case 4: case 5: return Pair(kBlack, kWhite, kWhite, kDark);
    case 6: case 7: case 13: return Pair(kWhite, kBorderGrey, kBlack, kWhite);
    case 8: case 12: return Pair(kWhite, kRed, kRed, kWhite);
    case 9: case 10: case 11: return Pair(kWhite, kPictureBlue, kPictureBlue, kWhite);
    case 14: case 16: return Pair(kBlue, kWhite, kWhite, kBlue);
    default: return std::nullopt;
    }
}

std::optional<PressRelease> CategoryWindowButtonColours(int index) {
    switch (index) {
    case 0: return std::nullopt;
    case 1: return Pair(kBlue, kWhite, kWhite, kBlue);
    case 2: return Pair(kWhite, QColor(255, 181, 0), QColor(255, 181, 0), kWhite);
    case 3: return Pair(kWhite, QColor(184, 0, 0), QColor(184, 0, 0), kWhite);
    case 4: return Pair(kWhite, kBlue, kBlue, kWhite);
    // Indexes from 5 up share one look, however many there are; a negative index gives nullopt.
    default: return index >= 5 ? std::optional(Pair(kWhite, kBlack, kBlack, kWhite)) : std::nullopt;
    }
}

PressRelease OrderDialogButtonColours() { return Pair(kBlue, kWhite, kWhite, kBlue); }

std::optional<ButtonStyle> MenuEditorButtonStyle(int index) {
    switch (index) {
    case 0: case 1: case 2: return ButtonStyle{{kWhite, kGrey}, kGrey, 3};
    case 3: case 4: case 5: return ButtonStyle{{kWhite, kDark}, kDark, 3};
    case 6: case 7: case 13: return ButtonStyle{{kBlack, kWhite}, kBorderGrey, 3};
    case 8: return ButtonStyle{{kRed, kWhite}, kRed, 3};
    case 9: case 10: case 11: return ButtonStyle{{kPictureBlue, kWhite}, kPictureBlue, 1};
    // Same colours as button 8, but with a border of 1 pixel instead of 3.
    case 12: return ButtonStyle{{kRed, kWhite}, kRed, 1};
    case 14: case 16: return ButtonStyle{{kWhite, kBlue}, kBlue, 3};
    default: return std::nullopt;
    }
}

bool DescriptionEnterMovesOn(QString& text) {
    // The box may hold CR LF (as loaded) or the bare LF it writes itself.
    for (const QString& ending : {QStringLiteral("\r\n\r\n"), QStringLiteral("\n\n")}) {
        if (text.endsWith(ending)) {
            // Cuts one pair per call: "ab\r\n\r\n" loses four characters and becomes "ab", while
            // "ab\n\n\n" keeps one break. A text with a single break at its end is left as it is.
            text.chop(ending.size());
            return true;
        }
    }
    return false;
}
