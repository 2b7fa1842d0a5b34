/*
 * Checks how start options in a command line become flags in g_Shell, and which bytes
 * InitStartupGlobals puts there for the printer. Both tests work on that one global, so they reset
 * it before use and again at the end.
 */
#include "state/program_state.h"
#include "shell/startup.h"

#include <gtest/gtest.h>

namespace startup_test {

TEST(CommandLine, OptionsAreLowerCasedAndMatchedExactly) {
    struct Case { const char* text; bool file, tavok, booking, noforce, deva; };
    // An option followed by a comma still counts, while "/deva" sets nothing: the fifth line gives
    // only file and noforce.
    const Case cases[] = {
        {"", false, false, false, false, false},
        {"-FILEPRINT  -deva", true, false, false, false, true},
        {"-LinkToTavok", false, true, false, false, false},
        {"-linktotavok -linktobooking", false, true, true, false, false},
        {"-fileprint, /deva -noforceupgrade", false, false, false, true, false},
        {"\"-deva\" -deva -deva", false, false, false, false, true},
    };
    for (const Case& c : cases) {
        // Without a fresh state, the file flag from the second line would still be set in the
        // third.
        g_Shell = ShellGlobals{};
        EXPECT_TRUE(Main_Command_Argument_취득(QString::fromUtf8(c.text)));
        EXPECT_EQ(g_Shell.g_FilePrint, c.file) << c.text;
        EXPECT_EQ(g_Shell.g_LinkTavok, c.tavok) << c.text;
        EXPECT_EQ(g_Shell.g_LinkBooking, c.booking) << c.text;
        EXPECT_EQ(g_Shell.g_NoForceUpgrade, c.noforce) << c.text;
        EXPECT_EQ(g_Shell.g_OptDevA, c.deva) << c.text;
    }
    g_Shell = ShellGlobals{};
}

TEST(StartupGlobals, PrinterControlStringsKeepTheirBytes) {
    g_Shell = ShellGlobals{};
    InitStartupGlobals();
    // The length is given because the last byte is zero; a plain literal would end after two
    // bytes.
    EXPECT_EQ(g_Shell.g_PrnNormal, QByteArray("\x1b\x21\x00", 3));
    EXPECT_EQ(g_Shell.g_PrnCut, QByteArray("\x1b\x69\r\n\r\n", 6));
    EXPECT_EQ(g_Shell.g_PrnHuge, QByteArray("\x1d\x21\x32", 3));
    EXPECT_EQ(g_Shell.g_VersionText, QStringLiteral("1.0.0.1 #37"));
    EXPECT_EQ(g_Shell.g_MenuSubSep, QStringLiteral("◇"));
    g_Shell = ShellGlobals{};
}

}  // namespace startup_test
