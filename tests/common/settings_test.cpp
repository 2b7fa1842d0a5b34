/*
 * Tests the settings store and the ReadIni and WriteIni functions against real files in a
 * temporary folder. There are two routes to a file: the store remembers a file name between calls,
 * while ReadIni and WriteIni take the name with each call. Most tests point the global store at
 * Kalvop.cfg, write through one route, then check through the other route or against the exact
 * text of the file. The global stores outlive a single test, so the fixture resets them after each
 * one. One plain test covers the static text and rounding helpers, which need no file.
 */
#include "common/cp949.h"
#include "common/ini_file.h"
#include "common/setting_key.h"
#include "common/settings_store.h"
#include "support/ended_background.h"
#include "support/temp_program_folder.h"

#include <QDir>
#include <QFile>

namespace settings_test {

class SettingsFile : public TempProgramFolder {
protected:
    void TearDown() override {
        // Comes before the resets, so that work still running cannot use a store while it is being
        // replaced or a folder that is being taken down.
        EndBackgroundWork();
        // The stores are globals: without a fresh object the next test would start with a file
        // name that points into this test's folder.
        g_Settings = SettingsStore{};
        g_Settings2 = SettingsStore{};
        TempProgramFolder::TearDown();
    }
    // Writes raw bytes, so a test decides line endings and encoding itself, and replaces any
    // earlier content. The file is closed when f goes out of scope, before the caller reads it. A
    // failed ASSERT_TRUE leaves only this helper; the calling test runs on.
    void writeFile(const QString& name, const QByteArray& bytes) {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Hidden files are listed too, so a leftover with a dot name would also break the comparisons
    // with an exact list of names.
    QStringList files() const { return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden); }
    // The store pointed at Kalvop.cfg, as the start-up does.
    SettingsStore& store() {
        // The returned reference is the global itself, not a copy: a later g_Settings.SetFileName
        // also moves every s obtained here.
        g_Settings.SetFileName(path(QStringLiteral("Kalvop.cfg")));
        return g_Settings;
    }
};

TEST_F(SettingsFile, ValuesComeBackAsWritten) {
    SettingsStore& s = store();
    s.WriteValue(QStringLiteral("프린터"), QStringLiteral("머리말"), QStringLiteral("어서 오세요! 맛있게 드세요"));
    s.WriteValue(QStringLiteral("Set"), QStringLiteral("DeliveryMinute"), 30);
    s.WriteValue(QStringLiteral("Set"), QStringLiteral("TOTakeToAccept"), true);
    s.WriteValue(QStringLiteral("Set"), QStringLiteral("AutoCancelTO"), false);
    // A literal is a const char*, which C++ converts to bool more readily than to QString. With
    // only bool and QString overloads to choose from, this call would store True instead of Y.
    s.WriteValue(QStringLiteral("Set"), QStringLiteral("WaittingTableYN"), "Y");
    // The value runs from the first equals sign to the end of the line, so neither the second one
    // nor the semicolon may cut it: a=b;c has to come back whole.
    s.WriteValue(QStringLiteral("Set"), QStringLiteral("Formula"), QStringLiteral("a=b;c"));
    s.WriteValue(QStringLiteral("즉시문자"), QStringLiteral("문자1"), QStringLiteral("첫줄!줄바꿈!둘째줄"));

    EXPECT_EQ(s.ReadValue(QStringLiteral("프린터"), QStringLiteral("머리말")), QStringLiteral("어서 오세요! 맛있게 드세요"));
    EXPECT_EQ(s.ReadValue(QStringLiteral("Set"), QStringLiteral("DeliveryMinute"), QStringLiteral("0")).toInt(), 30);
    EXPECT_EQ(s.ReadValue(QStringLiteral("Set"), QStringLiteral("TOTakeToAccept")), QStringLiteral("True"));
    // The default passed here and in the next check is the opposite of the stored flag, so neither
    // can pass by falling back to it. The check after them has no stored value and must give the
    // default.
    EXPECT_TRUE(s.ReadFlag(QStringLiteral("Set"), QStringLiteral("TOTakeToAccept"), false));
    EXPECT_FALSE(s.ReadFlag(QStringLiteral("Set"), QStringLiteral("AutoCancelTO"), true));
    EXPECT_TRUE(s.ReadFlag(QStringLiteral("Set"), QStringLiteral("Missing"), true));
    // A text literal is a text, not a flag.
    EXPECT_EQ(s.ReadValue(QStringLiteral("Set"), QStringLiteral("WaittingTableYN"), QStringLiteral("N")), QStringLiteral("Y"));
    EXPECT_EQ(s.ReadValue(QStringLiteral("Set"), QStringLiteral("Formula")), QStringLiteral("a=b;c"));
    EXPECT_EQ(s.ReadValue(QStringLiteral("즉시문자"), QStringLiteral("문자1")), QStringLiteral("첫줄!줄바꿈!둘째줄"));
    EXPECT_EQ(ReadIni(QStringLiteral("프린터"), QStringLiteral("머리말"), path(QStringLiteral("Kalvop.cfg"))),
              QStringLiteral("어서 오세요! 맛있게 드세요"));

    // Overwriting keeps one line per key.
    s.WriteValue(QStringLiteral("Set"), QStringLiteral("DeliveryMinute"), 45);
    EXPECT_EQ(s.ReadValue(QStringLiteral("Set"), QStringLiteral("DeliveryMinute")), QStringLiteral("45"));
    EXPECT_EQ(readAll(QStringLiteral("Kalvop.cfg")).count(QStringLiteral("DeliveryMinute=")), 1);
}

TEST_F(SettingsFile, LineBreaksInAValueCannotAddKeys) {
    SettingsStore& s = store();
    // Written as it stands, this value would put a PG_PW key and a TopButton section into the
    // file. Each break becomes one space instead, and the pair \r\n counts as a single break, so
    // the value reads back on one line.
    s.WriteValue(QStringLiteral("Set"), QStringLiteral("Memo"), QStringLiteral("위\r\nPG_PW=0000\n[TopButton]"));
    EXPECT_EQ(s.ReadValue(QStringLiteral("Set"), QStringLiteral("PG_PW"), QStringLiteral("없음")), QStringLiteral("없음"));
    EXPECT_EQ(s.ReadValue(QStringLiteral("Set"), QStringLiteral("Memo")), QStringLiteral("위 PG_PW=0000 [TopButton]"));
}

TEST_F(SettingsFile, SectionAndKeyNamesIgnoreLetterCase) {
    SettingsStore& s = store();
    s.WriteValue(QStringLiteral("Set"), QStringLiteral("PG_PW"), QStringLiteral("1234"));
    // SET finds the existing [Set] section and adds MiniIconX=100 there; the next write finds that
    // key as miniiconx and changes only its value to 120.
    s.WriteValue(QStringLiteral("SET"), QStringLiteral("MiniIconX"), 100);
    s.WriteValue(QStringLiteral("set"), QStringLiteral("miniiconx"), 120);
    EXPECT_EQ(s.ReadValue(QStringLiteral("sEt"), QStringLiteral("MINIICONX")), QStringLiteral("120"));
    EXPECT_EQ(s.ReadValue(QStringLiteral("SET"), QStringLiteral("pg_pw")), QStringLiteral("1234"));
    EXPECT_EQ(ReadIni(QStringLiteral("SET"), QStringLiteral("Pg_Pw"), path(QStringLiteral("Kalvop.cfg"))), QStringLiteral("1234"));
    // One section, and the first spelling of each name stays.
    EXPECT_EQ(readAll(QStringLiteral("Kalvop.cfg")), QStringLiteral("[Set]\r\nPG_PW=1234\r\nMiniIconX=120\r\n"));
}

TEST_F(SettingsFile, BothRoutesSeeEachOthersWritesAtOnce) {
    const QString profileName = path(QStringLiteral("kalvop.cfg"));
    // The profile route creates the file with its own spelling; the store's spelling finds it.
    WriteIni(QStringLiteral("Set"), QStringLiteral("WaittingTableYN"), QStringLiteral("Y"), profileName);
    // The store looks for Kalvop.cfg while the folder holds kalvop.cfg. Where file names are case
    // sensitive, opening the name as given would miss the file, and a write would create a second
    // one.
    SettingsStore& s = store();
    EXPECT_EQ(s.ReadValue(QStringLiteral("Set"), QStringLiteral("WaittingTableYN"), QStringLiteral("N")), QStringLiteral("Y"));
    s.WriteValue(QStringLiteral("Set"), QStringLiteral("WaittingTableYN"), QStringLiteral("N"));
    EXPECT_EQ(ReadIni(QStringLiteral("Set"), QStringLiteral("WaittingTableYN"), profileName), QStringLiteral("N"));
    s.WriteValue(QStringLiteral("Set"), QStringLiteral("AutoCancelWait"), QStringLiteral("10"));
    EXPECT_EQ(ReadIni(QStringLiteral("Set"), QStringLiteral("AutoCancelWait"), profileName), QStringLiteral("10"));
    // The store has read and written this file by now. If it answered from content kept since
    // then, it would miss this 30.
    WriteIni(QStringLiteral("Set"), QStringLiteral("DeliveryMinute"), QStringLiteral("30"), profileName);
    EXPECT_EQ(s.ReadValue(QStringLiteral("set"), QStringLiteral("DeliveryMinute")), QStringLiteral("30"));
    EXPECT_EQ(files(), QStringList{QStringLiteral("kalvop.cfg")});
}

TEST_F(SettingsFile, BothSpellingsOfTheFileNameReachOneFile) {
    store().WriteValue(QStringLiteral("Set"), QStringLiteral("PG_PW"), QStringLiteral("0000"));
    WriteIni(QStringLiteral("Set"), QStringLiteral("HidePromiseTimeDe"), QStringLiteral("Y"), path(QStringLiteral("kalvop.cfg")));
    WriteIni(QStringLiteral("Set"), QStringLiteral("AutoCancelDe"), QStringLiteral("5"), path(QStringLiteral("KALVOP.CFG")));
    EXPECT_EQ(files(), QStringList{QStringLiteral("Kalvop.cfg")});
    // ResolvePath answers with the spelling found on disk, not the one asked for, which is how
    // differing spellings end up at one file.
    EXPECT_EQ(IniFile::ResolvePath(path(QStringLiteral("kalvop.cfg"))), path(QStringLiteral("Kalvop.cfg")));
    EXPECT_EQ(g_Settings.ReadValue(QStringLiteral("Set"), QStringLiteral("AutoCancelDe")), QStringLiteral("5"));
    EXPECT_EQ(ReadIni(QStringLiteral("Set"), QStringLiteral("PG_PW"), path(QStringLiteral("kalvop.CFG"))), QStringLiteral("0000"));
    // Windows-style separators reach the same file too.
    const QString windowsStyle = m_dir.path() + QStringLiteral("\\kalvop.cfg");
    EXPECT_EQ(ReadIni(QStringLiteral("Set"), QStringLiteral("HidePromiseTimeDe"), windowsStyle), QStringLiteral("Y"));
}

TEST_F(SettingsFile, AbsentValuesGiveTheDefault) {
    SettingsStore& s = store();
    // No file exists at this point. The next checks move one step closer each time: a file without
    // the section, then the section without the key.
    EXPECT_EQ(s.ReadValue(QStringLiteral("TopButton"), QStringLiteral("Button2"), QStringLiteral("웨이팅")), QStringLiteral("웨이팅"));
    writeFile(QStringLiteral("Kalvop.cfg"), "[Set]\r\nPG_PW=\r\n");
    EXPECT_EQ(s.ReadValue(QStringLiteral("TopButton"), QStringLiteral("Button2"), QStringLiteral("웨이팅")), QStringLiteral("웨이팅"));
    EXPECT_EQ(s.ReadValue(QStringLiteral("Set"), QStringLiteral("Button2"), QStringLiteral("웨이팅")), QStringLiteral("웨이팅"));
    // Present but empty: the stored empty text.
    EXPECT_EQ(s.ReadValue(QStringLiteral("Set"), QStringLiteral("PG_PW"), QStringLiteral("x")), QString());
    // ReadIni is given no default here, so an empty stored value and a missing key look the same
    // to its caller. Code that must tell them apart needs the store with a default.
    EXPECT_EQ(ReadIni(QStringLiteral("Set"), QStringLiteral("PG_PW"), path(QStringLiteral("Kalvop.cfg"))), QString());
    EXPECT_EQ(ReadIni(QStringLiteral("TopButton"), QStringLiteral("Button2"), path(QStringLiteral("Kalvop.cfg"))), QString());
}

TEST_F(SettingsFile, ReadIniDeliversAtMost254BytesCutBetweenCharacters) {
    const QString hangul150 = QString(150, QChar(0xAC00));  // "가" x 150 = 300 bytes
    // The limit counts CP949 bytes, not characters: 300 x's are cut to 254, while 150 Hangul
    // syllables at two bytes each are cut to 127 syllables, again 254 bytes. A text of exactly 254
    // bytes passes uncut, as does the short mixed one.
    struct Case { QString stored; QString expected; };
    const Case cases[] = {
        {QString(300, QLatin1Char('x')), QString(254, QLatin1Char('x'))},
        {hangul150, QString(127, QChar(0xAC00))},
        // 1 + 2 x 126 = 253: the next double-byte character would cross the limit.
        {QStringLiteral("a") + hangul150, QStringLiteral("a") + QString(126, QChar(0xAC00))},
        {QString(254, QLatin1Char('y')), QString(254, QLatin1Char('y'))},
        {QStringLiteral("배달 완료 후 30분"), QStringLiteral("배달 완료 후 30분")},
    };
    const QString file = path(QStringLiteral("Kalvop.cfg"));
    for (const Case& c : cases) {
        // Each round overwrites the same key, so the value read back also shows that nothing of
        // the previous, perhaps longer, value stays behind.
        WriteIni(QStringLiteral("Set"), QStringLiteral("Long"), c.stored, file);
        const QString got = ReadIni(QStringLiteral("Set"), QStringLiteral("Long"), file);
        // The expected length is printed on failure to show which case broke.
        EXPECT_EQ(got, c.expected) << c.expected.size();
        EXPECT_LE(Cp949Length(got), 254);
        // The store route gives the whole value.
        g_Settings.SetFileName(file);
        EXPECT_EQ(g_Settings.ReadValue(QStringLiteral("Set"), QStringLiteral("Long")), c.stored);
    }
}

TEST_F(SettingsFile, FailuresGiveTheEmptyTextAndNeverRaise) {
    EXPECT_EQ(ReadIni(QStringLiteral("Set"), QStringLiteral("PG_PW"), path(QStringLiteral("none.cfg"))), QString());
    EXPECT_EQ(ReadIni(QStringLiteral("Set"), QStringLiteral("PG_PW"), QString()), QString());
    EXPECT_EQ(ReadIni(QStringLiteral("Set"), QStringLiteral("PG_PW"), m_dir.path()), QString());  // a folder
    // The parent folders are missing and a write must not create them. Both routes swallow the
    // failure, so a caller of WriteIni or WriteValue gets no sign that nothing was stored.
    const QString unreachable = path(QStringLiteral("no/such/folder/Kalvop.cfg"));
    EXPECT_NO_THROW(WriteIni(QStringLiteral("Set"), QStringLiteral("A"), QStringLiteral("1"), unreachable));
    g_Settings.SetFileName(unreachable);
    EXPECT_NO_THROW(g_Settings.WriteValue(QStringLiteral("Set"), QStringLiteral("A"), QStringLiteral("1")));
    // Reading an unreachable file counts as an absent value, so the default comes back, not an
    // empty text.
    EXPECT_EQ(g_Settings.ReadValue(QStringLiteral("Set"), QStringLiteral("A"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_FALSE(QFile::exists(unreachable));
}

TEST_F(SettingsFile, PointingElsewhereAndBack) {
    // Without any SetFileName call a store already names Kalvop.cfg in the test's program folder.
    SettingsStore fresh;
    EXPECT_EQ(fresh.GetFileName(), path(QStringLiteral("Kalvop.cfg")));

    SettingsStore& s = store();
    s.WriteValue(QStringLiteral("TopButton"), QStringLiteral("Button0"), QStringLiteral("예약석"));
    writeFile(QStringLiteral("Patch.ini"), "[Patch]\r\nVersion=1.0.0.2\r\nResult=Success\r\n");

    // The store has one current file, so code that looks into another one has to keep the old name
    // and put it back afterwards.
    const QString kept = s.GetFileName();
    s.SetFileName(path(QStringLiteral("Patch.ini")));
    EXPECT_EQ(s.ReadValue(QStringLiteral("Patch"), QStringLiteral("Version")), QStringLiteral("1.0.0.2"));
    // Button0 is stored in Kalvop.cfg, but the store now looks only at Patch.ini, so the default
    // comes back.
    EXPECT_EQ(s.ReadValue(QStringLiteral("TopButton"), QStringLiteral("Button0"), QStringLiteral("예약")), QStringLiteral("예약"));
    s.WriteValue(QStringLiteral("Patch"), QStringLiteral("Result"), QStringLiteral("Error"));
    s.SetFileName(kept);
    EXPECT_EQ(s.ReadValue(QStringLiteral("TopButton"), QStringLiteral("Button0"), QStringLiteral("예약")), QStringLiteral("예약석"));
    // The Result written while pointed at Patch.ini must not turn up in Kalvop.cfg.
    EXPECT_EQ(s.ReadValue(QStringLiteral("Patch"), QStringLiteral("Result"), QStringLiteral("-")), QStringLiteral("-"));
    EXPECT_EQ(readAll(QStringLiteral("Patch.ini")), QStringLiteral("[Patch]\r\nVersion=1.0.0.2\r\nResult=Error\r\n"));
}

TEST_F(SettingsFile, RewriteKeepsCommentsBlankAndUnknownLines) {
    writeFile(QStringLiteral("Kalvop.cfg"),
              "; 매장 설정\r\n"
              "[Set]\r\n"
              "PG_PW=1111\r\n"
              "# 메모\r\n"
              "\r\n"
              "이상한 줄\r\n"
              "[프린터]\r\n"
              "  Port = 3  \r\n");
    SettingsStore& s = store();
    // An existing key is changed on its own line: the value becomes 2222 and the file's spelling
    // PG_PW stays.
    s.WriteValue(QStringLiteral("set"), QStringLiteral("pg_pw"), QStringLiteral("2222"));
    // A new key goes right after the last key line of its section, here below PG_PW, and not after
    // the comment, blank and unreadable lines that follow it.
    s.WriteValue(QStringLiteral("Set"), QStringLiteral("AutoCancelTO"), QStringLiteral("Y"));
    s.WriteValue(QStringLiteral("프린터"), QStringLiteral("Baud"), 9600);
    // A section that does not exist yet is added at the end of the file, with a blank line before
    // it.
    s.WriteValue(QStringLiteral("TopButton"), QStringLiteral("Button3"), QStringLiteral("배달"));
    // Spaces around the key and the value are dropped on reading, though the line itself keeps
    // them in the rewritten file.
    EXPECT_EQ(s.ReadValue(QStringLiteral("프린터"), QStringLiteral("port")), QStringLiteral("3"));
    EXPECT_EQ(readAll(QStringLiteral("Kalvop.cfg")),
              QStringLiteral("; 매장 설정\r\n"
                             "[Set]\r\n"
                             "PG_PW=2222\r\n"
                             "AutoCancelTO=Y\r\n"
                             "# 메모\r\n"
                             "\r\n"
                             "이상한 줄\r\n"
                             "[프린터]\r\n"
                             "  Port = 3  \r\n"
                             "Baud=9600\r\n"
                             "\r\n"
                             "[TopButton]\r\n"
                             "Button3=배달\r\n"));
}

TEST_F(SettingsFile, WritesReplaceTheFileWhole) {
    SettingsStore& s = store();
    // The check that follows masks with 0x0077, which covers the group and other bits of
    // QFileDevice::Permissions; none of them may be set on a newly created file.
    s.WriteValue(QStringLiteral("Set"), QStringLiteral("PG_PW"), QStringLiteral("1234"));
    // A new file may hold a password: its owner alone reads it.
    EXPECT_EQ(QFile::permissions(path(QStringLiteral("Kalvop.cfg"))) & 0x0077, QFileDevice::Permissions());
    // Group reading is added because a new file does not have it, which makes a lost permission
    // visible after the next write.
    ASSERT_TRUE(QFile::setPermissions(path(QStringLiteral("Kalvop.cfg")),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    s.WriteValue(QStringLiteral("Set"), QStringLiteral("PG_PW"), QStringLiteral("5678"));
    // A write that swaps in a new file has to carry the old permissions over, or this bit would be
    // gone.
    EXPECT_TRUE(QFile::permissions(path(QStringLiteral("Kalvop.cfg"))) & QFileDevice::ReadGroup);
    EXPECT_EQ(files(), QStringList{QStringLiteral("Kalvop.cfg")});  // no temporary file left behind
}

TEST_F(SettingsFile, ASectionWrittenAtOnceKeepsPlacesAddsInOrderAndFailsWhole) {
    writeFile(QStringLiteral("Kalvop.cfg"),
              "[Set]\r\n"
              "PG_PW=1111\r\n"
              "[프린터]\r\n"
              "포트0=3\r\n"
              "; 메모\r\n"
              "[TopButton]\r\n"
              "Button3=배달\r\n");
    SettingsStore& s = store();
    // 포트0 exists and changes from 3 to 4 in place, although it comes second in the list. 이름0 and
    // 통신속도0 are new and follow the section's last key in list order, ahead of the comment line.
    // The break inside the last value becomes a space, so no second [Set] appears.
    EXPECT_TRUE(s.WriteValues(QStringLiteral("프린터"), {{QStringLiteral("이름0"), QStringLiteral("주방")},
                                                       {QStringLiteral("포트0"), QStringLiteral("4")},
                                                       {QStringLiteral("통신속도0"), QStringLiteral("0\r\n[Set]")}}));
    EXPECT_TRUE(s.WriteValues(QStringLiteral("새구역"), {{QStringLiteral("A"), QStringLiteral("1")}, {QStringLiteral("B"), QStringLiteral("2")}}));
    EXPECT_EQ(readAll(QStringLiteral("Kalvop.cfg")),
              QStringLiteral("[Set]\r\n"
                             "PG_PW=1111\r\n"
                             "[프린터]\r\n"
                             "포트0=4\r\n"
                             "이름0=주방\r\n"
                             "통신속도0=0 [Set]\r\n"
                             "; 메모\r\n"
                             "[TopButton]\r\n"
                             "Button3=배달\r\n"
                             "\r\n"
                             "[새구역]\r\n"
                             "A=1\r\n"
                             "B=2\r\n"));

    // One key without a name spoils the whole write: nothing of it reaches the file.
    const QString before = readAll(QStringLiteral("Kalvop.cfg"));
    // A key of a single space counts as having no name. The valid 이름1 before it must not be
    // written either, so all keys have to be checked before the file is touched.
    EXPECT_FALSE(s.WriteValues(QStringLiteral("프린터"), {{QStringLiteral("이름1"), QStringLiteral("카운터")}, {QStringLiteral(" "), QStringLiteral("x")}}));
    EXPECT_EQ(readAll(QStringLiteral("Kalvop.cfg")), before);
    // A folder that cannot hold the file: false, and nothing is created.
    g_Settings.SetFileName(path(QStringLiteral("Kalvop.cfg/inner.cfg")));
    // Kalvop.cfg is a file, so it cannot serve as the parent folder of inner.cfg. The store s is
    // the global that was just pointed there. Unlike WriteValue above, WriteValues reports the
    // failure.
    EXPECT_FALSE(s.WriteValues(QStringLiteral("Set"), {{QStringLiteral("A"), QStringLiteral("1")}}));
    EXPECT_EQ(readAll(QStringLiteral("Kalvop.cfg")), before);
}

TEST_F(SettingsFile, PeerFilesInCp949AreReadAndKeptInCp949) {
    // The file is stored as CP949 bytes, so the Korean ID comes back right only if the reader
    // recognises that encoding.
    writeFile(QStringLiteral("LinkOrder.ini"), ToCp949(QStringLiteral("[Set]\r\nID=가게아이디\r\nLeft=10\r\n")));
    g_Settings.SetFileName(path(QStringLiteral("LinkOrder.ini")));
    EXPECT_EQ(g_Settings.ReadValue(QStringLiteral("Set"), QStringLiteral("ID")), QStringLiteral("가게아이디"));
    // The added value is Korean as well: a rewrite in another encoding, or a file with two
    // encodings mixed, would differ in the bytes compared below.
    g_Settings.WriteValue(QStringLiteral("Set"), QStringLiteral("Top"), QStringLiteral("위쪽"));
    QFile f(path(QStringLiteral("LinkOrder.ini")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), ToCp949(QStringLiteral("[Set]\r\nID=가게아이디\r\nLeft=10\r\nTop=위쪽\r\n")));
}

TEST(SettingsText, ByteCountsCutsNullsAndRounding) {
    // One byte each for the A, the space and the 1, and two for the syllable: 1 + 2 + 1 + 1 = 5.
    EXPECT_EQ(SettingsStore::TextByteLength(QStringLiteral("A가 1")), 5);
    EXPECT_EQ(SettingsStore::TextByteLength(QString()), 0);
    // The count is a byte limit, and a character that does not fit whole is dropped. At 5 bytes
    // the third syllable of 가나다 would need byte 6, so two remain; at 2 bytes a가b keeps only the a.
    // Zero and negative counts give an empty text. The emoji is two UTF-16 units and must not be
    // split between them.
    struct Cut { const char* text; int count; const char* expected; };
    const Cut cuts[] = {
        {"가나다", 4, "가나"}, {"가나다", 5, "가나"}, {"가나다", 6, "가나다"}, {"a가b", 2, "a"},
        {"a가b", 3, "a가"},  {"abc", 0, ""},        {"abc", -1, ""},        {"😀가", 2, "😀"},
    };
    for (const Cut& c : cuts) {
        EXPECT_EQ(SettingsStore::TextLeftBytes(QString::fromUtf8(c.text), c.count), QString::fromUtf8(c.expected))
            << c.text << " " << c.count;
    }
    // A QString can hold a null character and go on after it, so the text has to be cut there
    // explicitly; a text without one stays as it is.
    EXPECT_EQ(SettingsStore::TrimNull(QStringLiteral("kvorder.exe") + QChar(0) + QStringLiteral("garbage")), QStringLiteral("kvorder.exe"));
    EXPECT_EQ(SettingsStore::TrimNull(QStringLiteral("plain")), QStringLiteral("plain"));
    EXPECT_DOUBLE_EQ(SettingsStore::RoundTo(33.333, 1), 33.3);
    EXPECT_DOUBLE_EQ(SettingsStore::RoundTo(66.666, 1), 66.7);
    // Halves round away from zero on both sides: 12.5 gives 13 and -12.5 gives -13, where rounding
    // to even would give 12 and -12.
    EXPECT_DOUBLE_EQ(SettingsStore::RoundTo(12.5, 0), 13.0);
    EXPECT_DOUBLE_EQ(SettingsStore::RoundTo(-12.5, 0), -13.0);
}

TEST_F(SettingsFile, DeclaredKeysReadTheirDefaultsAndTheStoredValues) {
    // Called only to point the global store at Kalvop.cfg: the declared settings below hold a
    // section, a key and a default, and read and write through that store.
    store();
    const TextSetting text{"Set", "ServerURL", "https://example.invalid"};
    const IntSetting number{"프린터", "PrintDelay", 1};
    const FlagSetting flag{"Set", "Remember", true};
    EXPECT_EQ(text.read(), QStringLiteral("https://example.invalid"));
    EXPECT_EQ(number.read(), 1);
    EXPECT_TRUE(flag.read());

    text.write(QStringLiteral("http://127.0.0.1:18080"));
    number.write(7);
    // The default is true, so reading false afterwards proves that the stored value was used.
    flag.write(false);
    EXPECT_EQ(g_Settings.ReadValue(QStringLiteral("Set"), QStringLiteral("ServerURL")), QStringLiteral("http://127.0.0.1:18080"));
    EXPECT_EQ(number.read(), 7);
    EXPECT_FALSE(flag.read());

    // A stored text that is no number reads as the default.
    g_Settings.WriteValue(QStringLiteral("프린터"), QStringLiteral("PrintDelay"), QStringLiteral("x"));
    // The default is 1, so the check tells a real fallback from the 0 that a failed QString::toInt
    // returns, and from the 7 stored before.
    EXPECT_EQ(number.read(), 1);
}

}  // namespace settings_test
