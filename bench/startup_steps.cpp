// One start-up step, timed once in a fresh process (so that Qt's caches
// start cold, as at the program's start), done the way the program does it
// now or the way it did before.  bench/startup.sh runs it in turns.
//
//   build/bench/startup_steps STEP now|before      prints milliseconds
//
//   icon   the window shown with its icon, until the server has it (X11:
//          the _NET_WM_ICON property written), minus the same window without
//          an icon; before: all seven sizes, now: ApplicationIcon()
//   width  the display-width measurement; before: every power of ten up to
//          10^308 formatted, now: DisplayWidthNeeded
//   font   the form's font resolved (FormFont, its Windows name with the
//          substitutes; unchanged, so before and now are the same)
#include <QApplication>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QIcon>
#include <QPlainTextEdit>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "AppIcon.h"
#include "DisplayWidth.h"
#include "FormatDisplay.h"
#include "JapaneseFont.h"

namespace {

double ShowWindowMs(const QIcon& icon) {
  QElapsedTimer timer;
  timer.start();
  QWidget window;
  if (!icon.isNull()) window.setWindowIcon(icon);
  window.resize(200, 60);
  window.show();
  QApplication::sync();  // X11: waits until the server has every request
  return double(timer.nsecsElapsed()) / 1e6;
}

// The shapes as the measurement found them before: every power.
QStringList EveryPowerShapes() {
  QSet<QString> shapes;
  for (const double fraction : {2.0 / 3.0, 7.0 / 9.0, 1.0 / 7.0}) {
    for (int k = -16; k <= 308; ++k) {
      double value = -fraction * std::pow(10.0, k);
      for (int step = 0; step < 8 && std::isfinite(value); ++step) {
        QString text = QString::fromStdString(zumivo::FormatDisplay(value, zumivo::Separators{}));
        for (QChar& c : text)
          if (c.isDigit()) c = u'0';
        shapes.insert(text);
        value = std::nextafter(value, 0.0);
      }
    }
  }
  QStringList list(shapes.begin(), shapes.end());
  list.sort();
  return list;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: startup_steps icon|width|font now|before\n");
    return 2;
  }
  const bool now = std::strcmp(argv[2], "now") == 0;
  const char* step = argv[1];
  QApplication application(argc, argv);
  QElapsedTimer timer;
  double ms = 0;
  if (std::strcmp(step, "icon") == 0) {
    QIcon icon;
    if (now) {
      icon = zumivo::ApplicationIcon();
    } else {
      for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(ZUMIVO_ICON_DIR "/zumivo-%1.png").arg(size), QSize(size, size));
    }
    (void)ShowWindowMs(QIcon());  // the platform's first window
    const double bare = ShowWindowMs(QIcon());
    ms = ShowWindowMs(icon) - bare;
  } else if (std::strcmp(step, "width") == 0) {
    QPlainTextEdit box;
    box.setFont(zumivo::FormFont(16));
    (void)QFontInfo(box.font()).family();  // the font resolved beforehand
    timer.start();
    if (now) {
      (void)zumivo::DisplayWidthNeeded(box, zumivo::Separators{});
    } else {
      // As DisplayWidthNeeded did it, on every power's shapes.
      const QFontMetricsF metrics(box.font(), &box);
      const QChar digit = u'8';
      qreal widest = 0;
      for (QString text : EveryPowerShapes())
        widest = std::max(widest, metrics.horizontalAdvance(text.replace(u'0', digit)));
      (void)widest;
    }
    ms += double(timer.nsecsElapsed()) / 1e6;
  } else if (std::strcmp(step, "font") == 0) {
    (void)QFontInfo(QFont(QStringLiteral("DejaVu Sans"))).family();  // the database read
    timer.start();
    (void)QFontInfo(zumivo::FormFont(12)).family();
    ms = double(timer.nsecsElapsed()) / 1e6;
  } else {
    std::fprintf(stderr, "no step %s\n", step);
    return 2;
  }
  std::printf("%.3f\n", ms);
  return 0;
}
