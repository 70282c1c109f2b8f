#include "logwindow/PageControls.h"

#include "logwindow/core/PageTable.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>

#include <libintl.h>

#include <span>

namespace {

enum class Kind { Check, Radio, Combo, Edit, Button };

struct Control {
    Kind kind;
    const char* name;
    const char* caption;
};

using Controls = std::span<const Control>;

constexpr Kind C = Kind::Check;
constexpr Kind R = Kind::Radio;

Controls controlsOf(int page)
{
    switch (page) {
    case LogPage::VoltsAmps: {
        static constexpr Control controls[] = { { R, "RBNormalPeriod", "200ms Period" },
            { R, "RBHalfCycle", "Half Cycle" }, { R, "RBPeak", "Peak" }, { R, "RBDC", "DC" },
            { R, "RBFundamental", "Fundamental" }, { R, "RBPhi", "Phi" },
            { C, "CBCrestFactor", "Crest Factor" }, { C, "CBVoltTol", "Volt Tol%" },
            { C, "CBVoltMod", "Volt Mod" }, { C, "CBVin", "V in" }, { C, "CBAin", "A in" },
            { C, "CBVout", "V out" }, { C, "CBAout", "A out" } };
        return controls;
    }
    case LogPage::FreqUnbal: {
        static constexpr Control controls[] = { { C, "CheckFrequency", "Freq" },
            { C, "CheckFrequency10s", "Freq 10s" }, { C, "CheckUnbalVn", "Unbal Vn%" },
            { C, "CheckUnbalVz", "Unbal Vz%" }, { C, "CheckUnbalAn", "Unbal An%" },
            { C, "CheckUnbalAz", "Unbal Az%" }, { C, "CheckSequenceVpos", "Unbal Vpos" },
            { C, "CheckSequenceVneg", "Unbal Vneg" }, { C, "CheckSequenceVzero", "Unbal Vzero" },
            { C, "CheckSequenceApos", "Unbal Apos" }, { C, "CheckSequenceAneg", "Unbal Aneg" },
            { C, "CheckSequenceAzero", "Unbal Azero" }, { C, "CBHzTol", "Hz Tol" },
            { C, "CBHzMod", "Hz Mod" }, { C, "CBHzTolPerc", "Hz Tol%" },
            { C, "CBHzModPerc", "Hz Mod%" }, { C, "CBVImbal", "V Imb%" },
            { C, "CBAImbal", "A Imb%" } };
        return controls;
    }
    case LogPage::Power: {
        static constexpr Control controls[] = { { C, "CheckPActiva", "W" },
            { C, "CheckWFund", "W Fund" }, { C, "CheckPAparente", "VA" },
            { C, "CheckVAFund", "VA Fund" }, { C, "CheckPReactiva", "var" }, { C, "CheckPF", "PF" },
            { C, "CheckDPF", "DPF" }, { C, "CheckCosPhi", "Cos Phi" },
            { C, "CheckVAHarm", "VA Harm" }, { C, "CheckVAUnb", "VA Unb" },
            { C, "CheckEffFactor", "Eff Factor" }, { C, "CheckHarmPollution", "Harm Pollution" },
            { C, "CheckDistPower", "Dist Power" }, { C, "CheckWin", "W in" },
            { C, "CheckWout", "W out" } };
        return controls;
    }
    case LogPage::PowerUnbalance: {
        static constexpr Control controls[] = { { C, "CheckActUnb", "Act Unbal" },
            { C, "CheckReactUnb", "React Unbal" }, { C, "CheckIndUnb", "Ind Unbal" },
            { C, "CheckCapUnb", "Cap Unbal" }, { C, "CheckTotalUnb", "Total Unbal" },
            { C, "CheckActUnbAngle", "Act Unbal Angle" },
            { C, "CheckReactUnbAngle", "React Unbal Angle" },
            { C, "CheckIndUnbAngle", "Ind Unbal Angle" },
            { C, "CheckCapUnbAngle", "Cap Unbal Angle" },
            { C, "CheckTotalUnbAngle", "Total Unbal Angle" } };
        return controls;
    }
    case LogPage::Energy: {
        static constexpr Control controls[] = { { C, "CheckActEnergy", "Active Energy" },
            { C, "CheckReactEnergy", "Reactive Energy" },
            { C, "CheckAppEnergy", "Apparent Energy" }, { C, "CheckWhForward", "Wh Forward" },
            { C, "CheckWhReverse", "Wh Reverse" },
            { C, "CheckAggregate", "Aggregate in intervals" }, { Kind::Edit, "MinAgregarE", "" },
            { Kind::Edit, "SecAgregarE", "" }, { Kind::Button, "BotonRefresh", "Refresh" } };
        return controls;
    }
    case LogPage::EnergyLosses: {
        static constexpr Control controls[] = { { Kind::Combo, "CBEnergyLosses", "" },
            { C, "CheckELActive", "Active" }, { C, "CheckELReactive", "Reactive" },
            { C, "CheckELUnbalance", "Unbalance" }, { C, "CheckELHarmonic", "Harmonic" },
            { C, "CheckELNeutral", "Neutral" }, { C, "CheckELTotal", "Total" },
            { C, "CheckAcumLosses", "Aggregate in intervals" },
            { Kind::Edit, "MinAgregarELosses", "" }, { Kind::Edit, "SecAgregarELosses", "" },
            { Kind::Button, "BotonRefreshLosses", "Refresh" } };
        return controls;
    }
    case LogPage::Flicker: {
        static constexpr Control controls[] = { { C, "CheckPst", "Pst" }, { C, "CheckPlt", "Plt" },
            { C, "CheckPst1min", "Pst1min" }, { C, "CheckPInst", "PInst" },
            { C, "CheckDVV", "\u2206V/V" } };
        return controls;
    }
    case LogPage::MainsSign: {
        static constexpr Control controls[] = { { C, "CheckMains1V3s", "Mains Signaling 1V3s" },
            { C, "CheckMains2V3s", "Mains Signaling 2V3s" },
            { C, "CheckMains1", "Mains Signaling 1%" },
            { C, "CheckMains2", "Mains Signaling 2%" } };
        return controls;
    }
    case LogPage::PowerHarm: {
        static constexpr Control controls[] = { { R, "ArmWHistogram", "Histogram" },
            { R, "ArmWTimeEvol", "Time Evolution" }, { R, "ArmWPhaseAngle", "Phase Angle" },
            { C, "CheckKFactorW", "K-Factor W" }, { C, "ArmWTHD", "THD" }, { C, "ArmW0", "0" },
            { C, "ArmW1", "1" }, { C, "ArmW2", "2" }, { C, "ArmW3", "3" }, { C, "ArmW4", "4" },
            { C, "ArmW5", "5" }, { C, "ArmW6", "6" }, { C, "ArmW7", "7" }, { C, "ArmW8", "8" },
            { C, "ArmW9", "9" }, { C, "ArmW10", "10" }, { C, "ArmW11", "11" },
            { C, "ArmWRest", "Rest" } };
        return controls;
    }
    case LogPage::NuevosArmonicos: {
        static constexpr Control controls[] = { { Kind::Combo, "SelectorHarm", "" },
            { R, "ArmHistogram", "Histogram" }, { R, "ArmTimeEvol", "Time evolution" },
            { R, "ArmPhaseAngle", "Phase Angle" }, { C, "CheckKFactorA", "K-Factor A" },
            { C, "ArmTDD", "TDD" }, { C, "ArmTHD", "THD" }, { C, "Arm0", "0" }, { C, "Arm1", "1" },
            { C, "Arm2", "2" }, { C, "Arm3", "3" }, { C, "Arm4", "4" }, { C, "Arm5", "5" },
            { C, "Arm6", "6" }, { C, "Arm7", "7" }, { C, "Arm8", "8" }, { C, "Arm9", "9" },
            { C, "Arm10", "10" }, { C, "Arm11", "11" }, { C, "ArmRest", "Rest" },
            { C, "CheckInterarm", "Interharmonics" } };
        return controls;
    }
    default:
        return {};
    }
}

QWidget* makeControl(const Control& c, QWidget* bar, QButtonGroup*& radios)
{
    const QString caption = PageText(c.caption);
    QWidget* w = nullptr;
    switch (c.kind) {
    case Kind::Check:
        w = new QCheckBox(caption, bar);
        break;
    case Kind::Radio: {
        auto* radio = new QRadioButton(caption, bar);
        if (!radios)
            radios = new QButtonGroup(bar);
        radios->addButton(radio);
        w = radio;
        break;
    }
    case Kind::Combo:
        w = new QComboBox(bar);
        break;
    case Kind::Edit: {
        auto* edit = new QLineEdit(bar);
        edit->setMaximumWidth(40);
        w = edit;
        break;
    }
    case Kind::Button:
        w = new QPushButton(caption, bar);
        break;
    }
    w->setObjectName(QString::fromLatin1(c.name));
    return w;
}

} // namespace

QString PageText(const char* english)
{
    if (*english == '\0')
        return {};
    // The program's text domain, which the program entry binds to its catalogues.
    return QString::fromUtf8(dgettext("lumarix", english));
}

QWidget* BuildPageOptions(int page, QWidget* sheet)
{
    const Controls controls = controlsOf(page);
    if (controls.size() == 0)
        return nullptr;
    auto* bar = new QWidget(sheet);
    bar->setObjectName(QStringLiteral("Toolbar") + QString::fromLatin1(Pages[page].sheetName + 4));
    bar->setFixedHeight(Pages[page].chartTop > 0 ? Pages[page].chartTop : 22);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(2, 0, 2, 0);
    QButtonGroup* radios = nullptr;
    for (const Control& c : controls)
        layout->addWidget(makeControl(c, bar, radios));
    layout->addStretch();
    return bar;
}
