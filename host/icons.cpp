// The host's 16-pixel image list: small drawn pictures for the indexes in use, a neutral one
// for the others.
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <map>

#include "host.h"

namespace corvane {

namespace {

using Draw = void (*)(QPainter&);

const QColor kBlue(40, 110, 200), kGreen(40, 150, 70), kRed(200, 50, 50), kOrange(225, 130, 30),
    kGrey(120, 126, 136), kPurple(120, 80, 170);

void page(QPainter& p) {
  p.setPen(kGrey);
  p.setBrush(Qt::white);
  p.drawPolygon(QPolygonF({{3, 1.5}, {10, 1.5}, {13.5, 5}, {13.5, 14.5}, {3, 14.5}}));
  p.drawLine(QPointF(10, 1.5), QPointF(10, 5));
  p.drawLine(QPointF(10, 5), QPointF(13.5, 5));
}

void curve(QPainter& p, QColor c, std::initializer_list<QPointF> pts, double width = 1.6) {
  p.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  QPainterPath path(*pts.begin());
  auto it = pts.begin();
  for (++it; it + 2 <= pts.end(); it += 2) path.quadTo(*it, *(it + 1));
  p.drawPath(path);
}

void axes(QPainter& p) {
  p.setPen(QPen(kGrey, 1));
  p.drawLine(QPointF(2.5, 1.5), QPointF(2.5, 13.5));
  p.drawLine(QPointF(2.5, 13.5), QPointF(14.5, 13.5));
}

const std::map<int, Draw> kIcons = {
    {27,  // export selection: an arrow leaving a box
     [](QPainter& p) {
       p.setPen(QPen(kGrey, 1.2));
       p.setBrush(Qt::white);
       p.drawRect(QRectF(1.5, 5.5, 9, 9));
       p.setPen(QPen(kGreen, 2, Qt::SolidLine, Qt::RoundCap));
       p.drawLine(QPointF(6, 10), QPointF(13.5, 2.5));
       p.drawLine(QPointF(9, 2.5), QPointF(13.5, 2.5));
       p.drawLine(QPointF(13.5, 2.5), QPointF(13.5, 7));
     }},
    {60,  // a method: a fitted straight line through points
     [](QPainter& p) {
       p.setPen(Qt::NoPen);
       p.setBrush(kOrange);
       for (QPointF c : {QPointF(4, 11), QPointF(7, 8.5), QPointF(10, 6), QPointF(13, 3.5)})
         p.drawEllipse(c, 1.6, 1.6);
       p.setPen(QPen(kBlue, 1.3));
       p.drawLine(QPointF(2, 13), QPointF(15, 2));
     }},
    {79,  // the project: a briefcase
     [](QPainter& p) {
       p.setPen(QPen(kPurple.darker(130), 1));
       p.setBrush(kPurple);
       p.drawRoundedRect(QRectF(1.5, 4.5, 13, 9.5), 1.5, 1.5);
       p.setBrush(Qt::NoBrush);
       p.drawRect(QRectF(5.5, 2, 5, 2.5));
       p.setPen(QPen(Qt::white, 1));
       p.drawLine(QPointF(1.5, 8.5), QPointF(14.5, 8.5));
     }},
    {100,  // a test file
     [](QPainter& p) {
       page(p);
       p.setPen(QPen(kBlue, 1));
       for (double y : {7.5, 9.5, 11.5}) p.drawLine(QPointF(5, y), QPointF(11.5, y));
     }},
    {101,  // the source data: a stack of discs
     [](QPainter& p) {
       p.setPen(QPen(kBlue.darker(140), 1));
       p.setBrush(kBlue.lighter(150));
       for (double y : {10.5, 6.5, 2.5}) {
         p.drawRect(QRectF(2.5, y + 1.5, 11, 2.5));
         p.drawEllipse(QRectF(2.5, y, 11, 3.5));
       }
     }},
    {118,  // the input format: a table
     [](QPainter& p) {
       p.setPen(QPen(kGrey, 1));
       p.setBrush(Qt::white);
       p.drawRect(QRectF(1.5, 2.5, 13, 11));
       p.fillRect(QRectF(2, 3, 12, 3), kBlue.lighter(140));
       for (double x : {6.0, 10.0}) p.drawLine(QPointF(x + 0.5, 2.5), QPointF(x + 0.5, 13.5));
       for (double y : {6.0, 9.5}) p.drawLine(QPointF(1.5, y + 0.5), QPointF(14.5, y + 0.5));
     }},
    {180,  // a signal: the mass falling with temperature
     [](QPainter& p) {
       axes(p);
       curve(p, kRed, {{3, 3}, {8, 3}, {9.5, 8}, {11, 12}, {15, 12}});
     }},
    {224,  // add
     [](QPainter& p) {
       p.setPen(Qt::NoPen);
       p.setBrush(kGreen);
       p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
       p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
       p.drawLine(QPointF(8, 4.5), QPointF(8, 11.5));
       p.drawLine(QPointF(4.5, 8), QPointF(11.5, 8));
     }},
    {226,  // clear
     [](QPainter& p) {
       p.setPen(Qt::NoPen);
       p.setBrush(kRed);
       p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
       p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
       p.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 10.5));
       p.drawLine(QPointF(10.5, 5.5), QPointF(5.5, 10.5));
     }},
    {289,  // conversion: an S curve
     [](QPainter& p) {
       axes(p);
       curve(p, kBlue, {{3, 12.5}, {8, 12.5}, {9, 8}, {10, 3}, {15, 3}});
     }},
    {325,  // model-free analysis: bars
     [](QPainter& p) {
       axes(p);
       p.setPen(Qt::NoPen);
       QColor c[] = {kBlue, kOrange, kGreen};
       double h[] = {5, 9, 7};
       for (int i = 0; i < 3; ++i) p.fillRect(QRectF(4.5 + i * 3.5, 13 - h[i], 2.5, h[i]), c[i]);
     }},
    {393,  // download
     [](QPainter& p) {
       p.setPen(QPen(kBlue, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
       p.drawLine(QPointF(8, 1.5), QPointF(8, 10));
       p.drawPolyline(QPolygonF({{4.5, 6.5}, {8, 10}, {11.5, 6.5}}));
       p.setPen(QPen(kGrey, 1.5, Qt::SolidLine, Qt::RoundCap));
       p.drawPolyline(QPolygonF({{2, 11}, {2, 14}, {14, 14}, {14, 11}}));
     }},
    {446,  // conversion rate: a peak
     [](QPainter& p) {
       axes(p);
       curve(p, kGreen, {{3, 12.5}, {7, 12.5}, {9, 2}, {11, 12.5}, {15, 12.5}});
     }},
    {447,  // conversion against temperature: two curves
     [](QPainter& p) {
       axes(p);
       curve(p, kBlue, {{3, 12.5}, {8, 12.5}, {9, 7}, {10, 3}, {15, 3}}, 1.3);
       curve(p, kOrange, {{3, 12.5}, {7, 12.5}, {9, 5}, {11, 12.5}, {15, 12.5}}, 1.3);
     }},
};

void neutral(QPainter& p) {
  p.setPen(QPen(kGrey, 1));
  p.setBrush(QColor(225, 228, 233));
  p.drawRoundedRect(QRectF(2.5, 2.5, 11, 11), 2, 2);
}

}  // namespace

QIcon hostIcon(int index) {
  static std::map<int, QIcon> cache;
  auto it = cache.find(index);
  if (it != cache.end()) return it->second;
  QIcon icon;
  for (int scale : {1, 2}) {
    QPixmap px(16 * scale, 16 * scale);
    px.setDevicePixelRatio(scale);
    px.fill(Qt::transparent);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    auto draw = kIcons.find(index);
    (draw == kIcons.end() ? neutral : draw->second)(p);
    p.end();
    icon.addPixmap(px);
  }
  cache[index] = icon;
  return icon;
}

}  // namespace corvane
