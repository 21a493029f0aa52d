#include "TestPictureBox.h"

#include "SearchEditWindows.h"
#include "TfrmBigPic.h"

#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QMovie>

TTestPictureBox::TTestPictureBox(QWidget* parent, bool stretchStill) : QLabel(parent), FStretch(stretchStill)
{
    setAlignment(Qt::AlignCenter);
    setAccessibleName(QStringLiteral("试题图片"));
}

void TTestPictureBox::clearPicture()
{
    setMovie(nullptr);
    delete FMovie;
    FMovie = nullptr;
    FMovieFile.clear();
    FStill = QPixmap();
    clear();
}

QString TTestPictureBox::loadPicture(const QString& path, Kind kind)
{
    clearPicture();
    if (kind == Kind::None)
        return QString();
    const QString shown = QDir::toNativeSeparators(path);
    if (!QFileInfo(path).isFile())
        return QStringLiteral("找不到试题图片：%1\n题目的其余内容已显示。").arg(shown);
    if (kind == Kind::Jpeg) {
        QPixmap still;
        if (!still.load(path, "JPEG"))
            return QStringLiteral("无法读取试题图片（文件已损坏或不是 JPEG 图片）：%1\n题目的其余内容已显示。")
                .arg(shown);
        FStill = still;
        setScaledContents(FStretch);
        setPixmap(FStill);
        return QString();
    }
    auto* movie = new QMovie(path, "GIF", this);
    if (!movie->isValid()) {
        delete movie;
        return QStringLiteral("无法读取试题图片（文件已损坏或不是 GIF 图片）：%1\n题目的其余内容已显示。").arg(shown);
    }
    FMovie = movie;
    FMovieFile = path;
    setScaledContents(false); // an animation is shown at its own size
    setMovie(FMovie);
    FMovie->start();
    return QString();
}

QSize TTestPictureBox::pictureSize() const
{
    return FMovie ? FMovie->currentPixmap().size() : FStill.size();
}

void TTestPictureBox::showBigPicture(int extraWidth, int extraHeight)
{
    if (!hasPicture())
        return;
    TfrmBigPic& big = MaintenanceBigPic(window());
    big.showPicture(FMovie ? QPixmap() : FStill, FMovie ? FMovieFile : QString());
    const QSize size = pictureSize();
    const int frameExtra = big.frameGeometry().height() - big.height();
    big.resize(qMax(1, size.width() + extraWidth), qMax(1, size.height() + extraHeight - frameExtra));
    big.FormShow(); // fitted to the screen and centred again at the new size
}

void TTestPictureBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked();
    QLabel::mousePressEvent(event);
}
