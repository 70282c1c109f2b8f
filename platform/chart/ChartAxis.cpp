/*
 * Turns the settings of an axis into tick positions and label texts for QCustomPlot. The setters
 * store a setting in the axis state, hand it to the QCPAxis or the ticker that needs it, and
 * schedule a replot. For drawing, the ticker settles a step that fits maxTicks, lists the
 * positions and formats them; given texts take the place of steps. keepTextsApart only leaves its
 * choice in keptTexts, so it has to run before createTickVector for crowded texts to be thinned.
 */
#include "platform/chart/ChartPrivate.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>

namespace platform {

QString ChartTicker::format(double value) const
{
    // Exact comparison is enough for ticks, as createTickVector hands out the same doubles that
    // texts holds.
    for (const auto& [position, text] : texts)
        if (position == value)
            return text;
    if (dateTime)
        return QString::fromStdString(formatDateTime(value, dateTimePattern, dateTimeTexts));
    // Ticks computed as origin + k x step carry rounding noise around zero.
    if (step > 0 && std::abs(value) < step * 1e-9)
        value = 0.0;
    // With a step of 0.1 the limit is 1e-10, so a leftover of 5.6e-17 arrives here as plain 0.
    return QString::fromStdString(valueFormat(value));
}

namespace {

// Decades too large or small for plain digits read 10 with a superscript exponent in every
// locale; QCustomPlot's own typesetting hangs on the locale's exponent letter and wrote
// "1E+06" under a German desktop.
class DecadeTicker : public QCPAxisTickerLog {
protected:
    QString getTickLabel(
        double tick, const QLocale& locale, QChar formatChar, int precision) override
    {
        if (tick > 0) {
            // 1e6 gives exponent 6 and reads as a power, 1e5 keeps its digits; 2e6 also rounds to
            // 6, but its ratio of 2 to the decade sends it to the ordinary label.
            const double exponent = std::round(std::log10(tick));
            if ((exponent >= 6 || exponent <= -5) &&
                std::abs(tick / std::pow(10.0, exponent) - 1.0) < 1e-9)
                return QStringLiteral("10") + superscript(int(exponent));
        }
        return QCPAxisTicker::getTickLabel(tick, locale, formatChar, precision);
    }

private:
    static QString superscript(int exponent)
    {
        static const char16_t digits[] = { u'\u2070', u'\u00B9', u'\u00B2', u'\u00B3', u'\u2074',
            u'\u2075', u'\u2076', u'\u2077', u'\u2078', u'\u2079' };
        QString out;
        if (exponent < 0)
            out += QChar(u'\u207B');
        // The sign is written above and taken off here, since a minus would index outside the
        // digit table.
        for (const QChar c : QString::number(std::abs(exponent)))
            out += QChar(digits[c.unicode() - u'0']);
        return out;
    }
};

} // namespace

namespace {

// The smallest step of 1, 2, 2.5 or 5 times a power of ten at least `least`.
double roundStepAtLeast(double least)
{
    // Needs least above zero for the logarithm. For 0.3 the decade is 0.1 and 0.5 is the first
    // step large enough; for 7 no mantissa reaches, so the result is 10.
    const double decade = std::pow(10.0, std::floor(std::log10(least)));
    for (const double mantissa : { 1.0, 2.0, 2.5, 5.0 })
        if (mantissa * decade >= least * (1 - 1e-9))
            return mantissa * decade;
    return 10 * decade;
}

} // namespace

double ChartTicker::getTickStep(const QCPRange& range)
{
    const double size = range.size();
    // Without a fixed step QCustomPlot's own choice stands unless it is too dense: a range of 10
    // in steps of 2 with maxTicks 3 needs at least 3.33 and gets 5.
    if (step <= 0) {
        const double s = QCPAxisTicker::getTickStep(range);
        if (!(size > 0) || !(s > 0) || size / s <= maxTicks)
            return s;
        // An axis too short for two labels shows one at most.
        return roundStepAtLeast(maxTicks > 0 ? size / maxTicks : size * 1.01);
    }
    // A fixed step grows only by whole factors, so labels stay on multiples counted from the
    // origin. A range of 24 in steps of 1 with maxTicks 10 gets steps of 3; with maxTicks 0 it
    // gets 25, wider than the range, so one label at most.
    double s = step;
    const double count = size / s;
    if (maxTicks <= 0)
        s *= std::floor(count) + 1;
    else if (count > maxTicks)
        s *= std::ceil(count / maxTicks);
    return s;
}

QVector<double> ChartTicker::createTickVector(double tickStep, const QCPRange& range)
{
    if (maxTicks < 0)
        return {};
    if (texts.empty())
        return QCPAxisTicker::createTickVector(tickStep, range);
    QVector<double> ticks;
    // Kept positions are already sorted, but the range may have moved since they were chosen, so
    // each is checked again.
    if (keptTexts) {
        for (const double position : *keptTexts)
            if (range.contains(position))
                ticks.append(position);
        return ticks;
    }
    for (const auto& entry : texts)
        if (range.contains(entry.first))
            ticks.append(entry.first);
    // The texts stand in the caller's order, while QCustomPlot expects ascending ticks.
    std::sort(ticks.begin(), ticks.end());
    return ticks;
}

bool ChartTicker::keepTextsApart(
    const QCPRange& range, int length, bool horizontal, const QFontMetrics& metrics, int gap)
{
    std::vector<std::pair<double, int>> candidates; // position, extent along the axis
    for (const auto& [position, text] : texts)
        if (range.contains(position))
            candidates.emplace_back(
                position, horizontal ? metrics.horizontalAdvance(text) : metrics.height());
    std::sort(candidates.begin(), candidates.end());
    std::vector<double> kept;
    if (length > 0 && range.size() > 0) {
        // Goes up from the lowest text and measures against the last one kept, not the last one
        // seen. At 10 pixels a unit, texts 30 and 20 wide with a gap of 5 need 30 pixels between
        // their centres, so 3 units apart both stay.
        const double pixels = length / range.size();
        double lastPosition = 0;
        int lastExtent = 0;
        for (const auto& [position, extent] : candidates)
            if (kept.empty() ||
                (position - lastPosition) * pixels >= (lastExtent + extent) / 2.0 + gap) {
                kept.push_back(position);
                lastPosition = position;
                lastExtent = extent;
            }
    }
    // The first choice after new texts counts as a change, even when it keeps none.
    const bool changed = !keptTexts || *keptTexts != kept;
    keptTexts = std::move(kept);
    return changed;
}

QCPAxis::AxisType qcpAxisType(ChartAxisId id)
{
    switch (id) {
    case ChartAxisId::Left:
        return QCPAxis::atLeft;
    case ChartAxisId::Right:
        return QCPAxis::atRight;
    case ChartAxisId::Top:
        return QCPAxis::atTop;
    case ChartAxisId::Bottom:
        return QCPAxis::atBottom;
    }
    return QCPAxis::atLeft;
}

ChartAxis::ChartAxis(std::unique_ptr<ChartAxisState> state) : d_(std::move(state)) { }

ChartAxis::~ChartAxis() = default;

ChartAxisId ChartAxis::id() const
{
    return d_->id;
}
bool ChartAxis::isVisible() const
{
    return d_->visible;
}

void ChartAxis::setVisible(bool visible)
{
    d_->visible = visible;
    d_->axis->setVisible(visible);
    // The wish for a grid stays in the state, so hiding the axis and showing it again brings the
    // grid back; setGridVisible combines the two the same way.
    d_->axis->grid()->setVisible(visible && d_->grid);
    d_->chart->d_->scheduleReplot();
}

void ChartAxis::setAxisLineVisible(bool visible)
{
    d_->axis->setBasePen(visible ? QPen(Qt::black, 1) : QPen(Qt::NoPen));
    d_->chart->d_->scheduleReplot();
}

bool ChartAxis::isAutomatic() const
{
    return d_->automatic;
}

void ChartAxis::setAutomatic(bool automatic)
{
    d_->automatic = automatic;
    d_->chart->d_->scheduleReplot();
}

double ChartAxis::minimum() const
{
    double low = 0;
    double high = 0;
    // Worked out on request, so a caller need not wait for the redraw; without an automatic range
    // the axis' current one answers.
    if (d_->automatic && d_->chart->d_->automaticRange(d_->id, low, high))
        return low;
    return d_->axis->range().lower;
}

double ChartAxis::maximum() const
{
    double low = 0;
    double high = 0;
    if (d_->automatic && d_->chart->d_->automaticRange(d_->id, low, high))
        return high;
    return d_->axis->range().upper;
}

void ChartAxis::setMinMax(double minimum, double maximum)
{
    // Without this, minimum and maximum would go on answering with the range of the series.
    d_->automatic = false;
    d_->axis->setRange(minimum, maximum);
    d_->chart->d_->scheduleReplot();
}

void ChartAxis::setIncrement(double step, double origin)
{
    // A zero, negative or non-finite step becomes 0, which getTickStep takes as a free choice.
    d_->ticker->step = step > 0 && std::isfinite(step) ? step : 0.0;
    d_->ticker->setTickOrigin(std::isfinite(origin) ? origin : 0.0);
    d_->chart->d_->scheduleReplot();
}

double ChartAxis::increment() const
{
    return d_->ticker->step;
}

void ChartAxis::setValueFormat(const QString& pattern)
{
    d_->valuePattern = pattern;
    d_->ticker->valueFormat = chartValueFormat(pattern.toStdString());
    d_->chart->d_->scheduleReplot();
}

void ChartAxis::setTextLabels(std::vector<std::pair<double, QString>> labels)
{
    d_->ticker->texts = std::move(labels);
    // The kept positions belong to the old texts and would otherwise still be used as ticks.
    d_->ticker->keptTexts.reset();
    d_->chart->d_->scheduleReplot();
}

void ChartAxis::setDateTimeFormat(const QString& pattern)
{
    d_->dateTimePattern = pattern;
    d_->ticker->dateTime = !pattern.isEmpty();
    d_->ticker->dateTimePattern = pattern.toStdString();
    d_->chart->d_->scheduleReplot();
}

QString ChartAxis::labelText(double value) const
{
    // Uses the axis' own ticker even while a logarithmic axis is drawn with DecadeTicker, so the
    // two texts can differ.
    return d_->ticker->format(value);
}

void ChartAxis::setLabelsVisible(bool visible)
{
    d_->labels = visible;
    d_->axis->setTickLabels(visible);
    d_->axis->setTicks(visible);
    d_->chart->d_->scheduleReplot();
}

bool ChartAxis::labelsVisible() const
{
    return d_->labels;
}

void ChartAxis::setLabelWidthText(const QString& sample)
{
    d_->labelWidthText = sample;
    d_->chart->d_->scheduleReplot();
}

void ChartAxis::setLabelFontSize(int points)
{
    QFont font = d_->axis->tickLabelFont();
    font.setPointSize(points);
    d_->axis->setTickLabelFont(font);
    d_->chart->d_->scheduleReplot();
}

QColor ChartAxis::labelColor() const
{
    return d_->axis->tickLabelColor();
}

void ChartAxis::setLabelColor(const QColor& color)
{
    d_->axis->setTickLabelColor(color);
    d_->chart->d_->scheduleReplot();
}

void ChartAxis::setLogarithmic(bool logarithmic)
{
    d_->logarithmic = logarithmic;
    if (logarithmic) {
        d_->axis->setScaleType(QCPAxis::stLogarithmic);
        // The state's own ticker is only set aside: its step, texts and patterns have no effect on
        // the drawn labels meanwhile and return with the linear scale.
        d_->axis->setTicker(QSharedPointer<DecadeTicker>::create());
        // Plain "g" without "b" keeps QCustomPlot from typesetting exponents that DecadeTicker
        // already writes.
        d_->axis->setNumberFormat(QStringLiteral("g"));
    } else {
        d_->axis->setScaleType(QCPAxis::stLinear);
        d_->axis->setTicker(d_->ticker);
        d_->axis->setNumberFormat(QStringLiteral("gbd"));
    }
    d_->chart->d_->scheduleReplot();
}

QString ChartAxis::title() const
{
    return d_->title;
}

QString ChartAxis::shownTitle() const
{
    return d_->axis->label();
}

QRect ChartAxis::titleBox() const
{
    return d_->titleBox;
}

void ChartAxis::setTitle(const QString& title)
{
    setTitle(title, QString());
}

void ChartAxis::setTitle(const QString& title, const QString& kept)
{
    d_->title = title;
    d_->titleKept = kept;
    // The axis gets the whole title at once, so shownTitle returns it uncut until a layout
    // shortens it.
    d_->axis->setLabel(title);
    d_->chart->d_->scheduleReplot();
}

void ChartAxis::setTitleFontSize(int points)
{
    QFont font = d_->axis->labelFont();
    font.setPointSize(points);
    d_->axis->setLabelFont(font);
    d_->chart->d_->scheduleReplot();
}

void ChartAxis::setGridVisible(bool visible)
{
    d_->grid = visible;
    d_->axis->grid()->setVisible(visible && d_->visible);
    d_->chart->d_->scheduleReplot();
}

void ChartAxis::setGridColor(const QColor& color)
{
    d_->axis->grid()->setPen(QPen(color, 0, Qt::DotLine));
    // The line at zero has a pen of its own in QCustomPlot and would otherwise keep its old
    // colour.
    d_->axis->grid()->setZeroLinePen(QPen(color, 0, Qt::DotLine));
    d_->chart->d_->scheduleReplot();
}

double ChartAxis::valueAt(double pixel) const
{
    return d_->axis->pixelToCoord(pixel);
}
double ChartAxis::pixelOf(double value) const
{
    return d_->axis->coordToPixel(value);
}

} // namespace platform
