/*
 * Loads and saves small generated pictures and checks the sizes, pixels, file formats and error
 * values that result. The fixture writes half.png into a temporary folder before each of its
 * tests; with one half red and the other transparent, a single pixel on either side shows how
 * scaling and the background colour came out. The load tests read that file into a QImage or onto
 * a QLabel, while the save tests hand picSave pictures made in memory. Failures come back as a
 * PictureError, whose number is compared along with what must have stayed untouched.
 */
#include "common/pictures.h"
#include "common/ui/picture_controls.h"
#include "state/program_state.h"
#include "support/temp_program_folder.h"

#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QRandomGenerator>

namespace pictures_test {

// 200 x 100: the left half opaque red, the right half fully transparent.
QImage halfTransparent() {
    QImage img(200, 100, QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels, and the loop writes only x 0 to 99, so the right
    // half has to be cleared here.
    img.fill(Qt::transparent);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) img.setPixel(x, y, qRgba(255, 0, 0, 255));
    return img;
}

// The fixed seed gives the same picture on every run for a given size.
QImage noisy(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    QRandomGenerator gen(7);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, gen.generate() | 0xff000000u);
    return img;
}

class PicturesTest : public TempProgramFolder {
protected:
    void SetUp() override {
        TempProgramFolder::SetUp();
        g_Shell = ShellGlobals{};
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on without
        // half.png.
        ASSERT_TRUE(halfTransparent().save(path("half.png"), "PNG"));
    }
};

TEST_F(PicturesTest, OwnSizeKeepsImageSizeAndShowsWhiteWhereTransparent) {
    int w = -1, h = 40;  // one of them -1: both become the image's own size
    PictureError err;
    const QImage pic = LoadPictureGdipSized(path("half.png"), w, h, Qt::white, &err);
    ASSERT_FALSE(err.failed());
    // Both arguments are written back: the 40 passed as height is replaced by 100 as well.
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 100);
    EXPECT_EQ(pic.size(), QSize(200, 100));
    EXPECT_EQ(pic.pixel(10, 50), qRgb(255, 0, 0));
    EXPECT_EQ(pic.pixel(190, 50), qRgb(255, 255, 255));
}

TEST_F(PicturesTest, SizedLoadStretchesWithoutKeepingProportions) {
    // The width shrinks by 4 and the height by 2, so the colour edge moves from x 100 to x 25.
    // Kept proportions would give 50 x 25, not a filled square.
    int w = 50, h = 50;
    const QImage pic = LoadPictureGdipSized(path("half.png"), w, h, Qt::white);
    EXPECT_EQ(pic.size(), QSize(50, 50));
    EXPECT_EQ(pic.pixel(5, 45), qRgb(255, 0, 0));       // the red half fills the left half
    EXPECT_EQ(pic.pixel(45, 5), qRgb(255, 255, 255));   // the transparent half is white
}

TEST_F(PicturesTest, VariantsSizeThePictureAsTheirControl) {
    // One label takes all the loads, and the expected size changes with each of them (50 x 50, 200
    // x 100, 50 x 50, 200 x 100, 100 x 50), so a load that did nothing would leave the previous
    // size and fail.
    QLabel label;
    label.resize(50, 50);
    ASSERT_FALSE(LoadPictureGdipFit(path("half.png"), &label).failed());
    EXPECT_EQ(label.pixmap().size(), QSize(50, 50));
    ASSERT_FALSE(LoadPictureGdip(path("half.png"), &label).failed());
    EXPECT_EQ(label.pixmap().size(), QSize(200, 100));
    ASSERT_FALSE(LoadPictureGdipBox(path("half.png"), &label, true).failed());
    EXPECT_EQ(label.pixmap().size(), QSize(50, 50));
    ASSERT_FALSE(LoadPictureGdipBox(path("half.png"), &label, false).failed());
    EXPECT_EQ(label.pixmap().size(), QSize(200, 100));
    label.resize(100, 50);
    ASSERT_FALSE(LoadPictureGdipFitTwips(path("half.png"), &label).failed());
    EXPECT_EQ(label.pixmap().size(), QSize(100, 50));
    EXPECT_EQ(label.pixmap().toImage().pixel(95, 25), qRgb(255, 255, 255));
}

TEST(PictureSizes, TwipsAndPixelsRoundHalvesToEven) {
    EXPECT_EQ(PictureSizeFromTwips(1500, 750, 15, 15), QSize(100, 50));
    EXPECT_EQ(PictureSizeFromTwips(337.5, 352.5, 15, 15), QSize(22, 24));  // 22.5 -> 22, 23.5 -> 24
    // Rounding halves up would turn 50.5 into 51, and cutting off the fraction would turn 51.5
    // into 51; only half-to-even gives 50 and 52.
    EXPECT_EQ(PictureSizeFromPixels(50.5, 51.5), QSize(50, 52));
}

TEST_F(PicturesTest, UnreadableFileRaises999AndControlKeepsItsPicture) {
    QLabel label;
    label.resize(50, 50);
    ASSERT_FALSE(LoadPictureGdipFit(path("half.png"), &label).failed());
    QFile bad(path("bad.png"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not an image");
    bad.close();
    // A missing file and a file that is no image must give the same error. A load that succeeded
    // here would set the picture's own size, so 50 x 50 shows the earlier picture is still there.
    for (const QString& file : {path("missing.png"), path("bad.png")}) {
        const PictureError err = LoadPictureGdip(file, &label);
        EXPECT_EQ(err.number, 999);
        EXPECT_EQ(err.source, "GDI+ Module");
        EXPECT_EQ(err.description, "Error loading picture " + file);
        EXPECT_EQ(label.pixmap().size(), QSize(50, 50));
    }
}

TEST_F(PicturesTest, PngSaveRoundTripsExactly) {
    picSave saver;
    ASSERT_TRUE(saver.started());
    const QImage pic = noisy(64, 32);
    ASSERT_FALSE(saver.SavePicture(pic, path("out.png"), picSave::Png, 100).failed());
    QImageReader reader(path("out.png"));
    EXPECT_EQ(reader.format(), "png");
    // QImage equality also compares the pixel format, so the picture read back is converted to
    // that of the original first.
    EXPECT_EQ(reader.read().convertToFormat(QImage::Format_RGB32), pic);
}

TEST_F(PicturesTest, JpegSaveUsesQualityWhateverTheExtension) {
    picSave saver;
    QImage pic(64, 64, QImage::Format_RGB32);
    pic.fill(qRgb(10, 200, 30));
    ASSERT_FALSE(saver.SavePicture(pic, path("menu.png"), picSave::Jpeg, 70).failed());
    QImageReader reader(path("menu.png"));
    EXPECT_EQ(reader.format(), "jpeg");
    const QImage back = reader.read();
    ASSERT_EQ(back.size(), QSize(64, 64));
    const QColor c = back.pixelColor(32, 32);
    EXPECT_NEAR(c.red(), 10, 6);
    EXPECT_NEAR(c.green(), 200, 6);
    EXPECT_NEAR(c.blue(), 30, 6);

    // Noise compresses badly, so the quality setting shows clearly in the file size.
    const QImage detail = noisy(128, 128);
    ASSERT_FALSE(saver.SavePicture(detail, path("q10.jpg"), picSave::Jpeg, 10).failed());
    ASSERT_FALSE(saver.SavePicture(detail, path("q100.jpg"), picSave::Jpeg, 100).failed());
    EXPECT_LT(QFileInfo(path("q10.jpg")).size(), QFileInfo(path("q100.jpg")).size());
}

TEST_F(PicturesTest, GifSaveFailsAndLeavesExistingFileAlone) {
    picSave saver;
    QFile old(path("logo.gif"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("previous picture");
    old.close();
    const PictureError err = saver.SavePicture(noisy(8, 8), path("logo.gif"), picSave::Gif, 50);
    EXPECT_EQ(err.number, PictureErrors::SaveFailed);
    EXPECT_LT(err.number, 0);
    EXPECT_EQ(err.source, "picSave");
    EXPECT_EQ(err.description, "GdipSaveImageToStream error 13");
    EXPECT_EQ(readAll("logo.gif"), "previous picture");

    // With no file of that name beforehand, a failed save must not leave one behind, not even an
    // empty one.
    EXPECT_TRUE(saver.SavePicture(noisy(8, 8), path("new.gif"), picSave::Gif, 50).failed());
    EXPECT_FALSE(QFile::exists(path("new.gif")));
}

TEST_F(PicturesTest, InvalidArgumentsRaise5AndWriteNoFile) {
    picSave saver;
    // Each row has one bad argument: a format outside 0 to 2, a quality outside 1 to 100 (tried
    // with formats 0, 1 and 2), or a null picture.
    const struct {
        bool nullPicture;
        int format;
        int quality;
    } cases[] = {{false, 3, 50}, {false, -1, 50}, {false, 1, 0}, {false, 1, 101}, {false, 2, 0}, {false, 0, 101},
                 {true, 2, 50}};
    for (const auto& c : cases) {
        const QImage pic = c.nullPicture ? QImage() : noisy(4, 4);
        const PictureError err = saver.SavePicture(pic, path("x.img"), c.format, c.quality);
        EXPECT_EQ(err.number, 5) << c.format << " " << c.quality;
        EXPECT_TRUE(err.source.isEmpty());
        EXPECT_FALSE(QFile::exists(path("x.img")));
    }
}

TEST_F(PicturesTest, SaverWithoutWritersReportsStartFailureBeforeArguments) {
    picSave saver(QList<QByteArray>{"png"});  // no JPEG writer
    EXPECT_FALSE(saver.started());
    // The null picture, format 7 and quality 0 would each raise error 5, so getting the start
    // error proves that it is checked first.
    const PictureError err = saver.SavePicture(QImage(), path("x.png"), 7, 0);
    // The value does not fit a signed 32-bit number as written; the cast turns it into
    // -2147203072.
    EXPECT_EQ(err.number, static_cast<qint32>(0x80044800u));
    EXPECT_EQ(err.source, "picSave");
    EXPECT_EQ(err.description, "GDI+ failed to start");
}

TEST_F(PicturesTest, UnopenableFileReportsStreamError) {
    picSave saver;
    const PictureError err = saver.SavePicture(noisy(4, 4), path("no/such/folder/x.png"), picSave::Png, 50);
    EXPECT_EQ(err.number, PictureErrors::StreamFailed);
    EXPECT_TRUE(err.description.startsWith("SHCreateStreamOnFile error -")) << err.description.toStdString();
}

}  // namespace pictures_test
