#pragma once
// The question picture of the maintenance windows: a still JPEG or an animated GIF from the picture folder.

#include <QLabel>

class QMovie;

class TTestPictureBox : public QLabel
{
    Q_OBJECT
public:
    enum class Kind { None, Jpeg, Gif };
    TTestPictureBox(QWidget* parent, bool stretchStill);

    // Loads the file as the kind given; None clears the box. A missing or unreadable file clears the box and
    // returns the message to show; success returns an empty text.
    QString loadPicture(const QString& path, Kind kind);
    void clearPicture();
    bool hasPicture() const { return !FStill.isNull() || FMovie; }
    QSize pictureSize() const;
    // Shows the picture in the full-size window, sized to the picture plus the given margins.
    void showBigPicture(int extraWidth, int extraHeight);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool FStretch;
    QPixmap FStill;
    QMovie* FMovie = nullptr;
    QString FMovieFile;
};
