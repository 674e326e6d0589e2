#include "plugin/PluginEditor.h"

#include "parameters/ParameterDefinitions.h"
#include "plugin/PluginProcessor.h"
#include "presets/PresetStorage.h"
#include "ui/JuceCompat.h"
#include "ui/Theme.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace
{

namespace ui = velmora::orlune::ui;
namespace theme = velmora::orlune::ui::theme;
namespace presets = velmora::orlune::presets;
namespace parameters = velmora::orlune::parameters;
namespace dsp = velmora::orlune::dsp;

constexpr int editorWidth = 960;
constexpr int editorHeight = 640;
constexpr int timerIntervalMs = 83;
constexpr int tooltipDelayMs = 900;
constexpr int engineKnobA = 7;
constexpr int engineKnobB = 8;

const parameters::ParameterDefinition& definitionOf (const juce::String& parameterId)
{
    return *parameters::findParameter (parameterId.toStdString());
}

/** The parameter an engine knob starts on, so that it is attached even while a generator without
    a setting on its slot hides it: the first generator setting on that slot. */
const parameters::ParameterDefinition& firstSlotParameter (parameters::MotionSlot slot)
{
    const auto& catalogue = parameters::allParameters();
    return *std::find_if (catalogue.begin(), catalogue.end(),
                          [slot] (const auto& definition) { return definition.motionSlot == slot; });
}

/** The catalogue's tooltips on a control and its label. */
void setTooltips (juce::Label& label, juce::SettableTooltipClient& control, const parameters::ParameterDefinition& definition)
{
    control.setTooltip (juce::String (definition.tooltip));
    label.setTooltip (juce::String (definition.labelTooltip.empty() ? definition.tooltip : definition.labelTooltip));
}

void styleLabel (juce::Label& label, juce::Colour colour, juce::Justification justification)
{
    const auto font = ui::makeFont (10.0f);
    if (label.getFont() != font)
        label.setFont (font);

    label.setColour (juce::Label::textColourId, colour);
    label.setJustificationType (justification);
    label.setInterceptsMouseClicks (false, false);
}

void styleComboBox (juce::ComboBox& box)
{
    box.setColour (juce::ComboBox::backgroundColourId, theme::controlFill);
    box.setColour (juce::ComboBox::outlineColourId, theme::accentDim);
    box.setColour (juce::ComboBox::textColourId, theme::labelWarm);
    box.setColour (juce::ComboBox::arrowColourId, theme::accent);
}

void paintColumn (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& title)
{
    const auto bounds = area.toFloat();
    g.setColour (theme::panel.withAlpha (0.46f));
    g.fillRect (bounds);

    g.setColour (theme::panelOutline.withAlpha (0.72f));
    g.drawLine (bounds.getX(), bounds.getY(), bounds.getRight(), bounds.getY(), 1.0f);
    g.drawLine (bounds.getX(), bounds.getY(), bounds.getX(), bounds.getBottom(), 1.0f);
    g.drawLine (bounds.getRight(), bounds.getY(), bounds.getRight(), bounds.getBottom(), 1.0f);

    ui::drawSectionHeader (g, { area.getX() + 14, area.getY() + 14, juce::jmax (0, area.getWidth() - 28),
                                juce::jmin (18, juce::jmax (0, area.getHeight() - 28)) }, title);
}

//==============================================================================
// Layout. Every rectangle of the window, computed from its bounds with integer rectangle
// operations; a slot smaller than its content keeps the content's size and centres it.

struct KnobBounds
{
    juce::Rectangle<int> knob;
    juce::Rectangle<int> label;
};

struct EditorLayout
{
    juce::Rectangle<int> header, footer, statusLabel, presetBox, loadButton, saveButton;
    std::array<juce::Rectangle<int>, 3> columns;
    std::array<KnobBounds, 14> sliders;
    std::array<juce::Rectangle<int>, 9> lanes;
    juce::Rectangle<int> engineCycler, cycleToggle, modeLabel, modeBox, holdLabel, holdBox;
    juce::Rectangle<int> inputSparkline, outputSparkline;
    juce::Rectangle<int> refineHeader, outputHeader, envHeader, meterHeader;
};

/** A knob cell: the knob inset 5 px left and right over an 18 px label strip. */
KnobBounds knobCell (juce::Rectangle<int> cell)
{
    auto knob = cell.reduced (5, 0);
    const auto label = knob.removeFromBottom (18);
    return { knob, label };
}

/** Splits a row into equal cells from the left, the last one taking what is left. */
template <size_t count>
std::array<juce::Rectangle<int>, count> splitRow (juce::Rectangle<int> row)
{
    std::array<juce::Rectangle<int>, count> cells;
    const auto width = row.getWidth() / static_cast<int> (count);
    for (size_t i = 0; i + 1 < count; ++i)
        cells[i] = row.removeFromLeft (width);
    cells[count - 1] = row;
    return cells;
}

/** A lane of the given height from the top of a band, width limited and centred. */
juce::Rectangle<int> takeLane (juce::Rectangle<int>& band, int width, int height)
{
    return band.removeFromTop (height).withSizeKeepingCentre (width, height);
}

/** Two knobs side by side, each in half of the row. */
void placeKnobPair (EditorLayout& layout, juce::Rectangle<int> row, size_t firstKnob)
{
    const auto cells = splitRow<2> (row);
    layout.sliders[firstKnob] = knobCell (cells[0]);
    layout.sliders[firstKnob + 1] = knobCell (cells[1]);
}

/** Two lanes stacked from the top of a band, each of the given size and centred. */
void placeLanePair (EditorLayout& layout, juce::Rectangle<int> band, size_t firstLane, int width, int height)
{
    layout.lanes[firstLane] = takeLane (band, width, height);
    layout.lanes[firstLane + 1] = takeLane (band, width, height);
}

juce::Rectangle<int> sectionHeaderBelow (const juce::Rectangle<int>& inner, int y)
{
    return { inner.getX(), y, inner.getWidth(), 18 };
}

void layOutHeaderAndFooter (EditorLayout& layout, juce::Rectangle<int>& area)
{
    layout.footer = area.removeFromBottom (20);
    // Inset far enough that the centred status text clears the tempo box on the footer's left.
    layout.statusLabel = layout.footer.reduced (250, 2);
    area.removeFromBottom (12);

    layout.header = area.removeFromTop (62);
    auto presetStrip = layout.header;
    auto row = presetStrip.removeFromRight (420).withTrimmedTop (10).withHeight (22);
    layout.presetBox = row.removeFromLeft (280);
    row.removeFromLeft (8);
    layout.loadButton = row.removeFromLeft (58);
    row.removeFromLeft (6);
    layout.saveButton = row.removeFromLeft (58);
    area.removeFromTop (2);
}

void layOutLeftColumn (EditorLayout& layout, juce::Rectangle<int> column)
{
    auto inner = column.reduced (14, 34);
    const auto laneWidth = column.getWidth() >= 348 ? 320 : inner.getWidth();

    placeKnobPair (layout, inner.removeFromTop (96), 0);
    placeLanePair (layout, inner.removeFromTop (88), 0, laneWidth, 44);
    layout.refineHeader = sectionHeaderBelow (inner, layout.lanes[1].getBottom() + 10);

    inner.removeFromTop (28);
    const auto bodyRow = splitRow<3> (inner.removeFromTop (92));
    for (size_t i = 0; i < bodyRow.size(); ++i)
        layout.sliders[2 + i] = knobCell (bodyRow[i]);

    inner.removeFromTop (8);
    auto bodyLanes = inner.removeFromTop (132);
    for (size_t i = 2; i <= 4; ++i)
        layout.lanes[i] = takeLane (bodyLanes, inner.getWidth(), 44);
}

void layOutCentreColumn (EditorLayout& layout, juce::Rectangle<int> column)
{
    auto inner = column.reduced (18, 34);
    layout.engineCycler = inner.removeFromTop (54);

    // The cycle controls: 86 + 10 + 36 + 82 + 8 + 32 + 64 = 318 px, centred in the 440 px column.
    const auto controlBand = inner.removeFromTop (30);
    auto controls = controlBand.reduced (61, 0).withTrimmedTop (2).withHeight (24);
    layout.cycleToggle = controls.removeFromLeft (86);
    controls.removeFromLeft (10);
    layout.modeLabel = controls.removeFromLeft (36);
    layout.modeBox = controls.removeFromLeft (82);
    controls.removeFromLeft (8);
    layout.holdLabel = controls.removeFromLeft (32);
    layout.holdBox = controls.removeFromLeft (64);

    inner.removeFromTop (8);
    placeKnobPair (layout, inner.removeFromTop (82), 7);
    placeLanePair (layout, inner.removeFromTop (88), 7, column.getWidth() < 356 ? inner.getWidth() : 320, 44);
    layout.outputHeader = sectionHeaderBelow (inner, layout.lanes[8].getBottom() + 10);

    inner.removeFromTop (28);
    auto levelRow = inner.removeFromTop (82);
    if (column.getWidth() > 335)
        levelRow = levelRow.withSizeKeepingCentre (300, levelRow.getHeight());
    placeKnobPair (layout, levelRow, 5);
    placeLanePair (layout, inner.removeFromTop (54), 5, column.getWidth() < 366 ? inner.getWidth() : 330, 26);
}

void layOutRightColumn (EditorLayout& layout, juce::Rectangle<int> column)
{
    auto inner = column.reduced (14, 34);

    const auto outputRow = inner.removeFromTop (112);
    const auto outputCells = splitRow<2> (outputRow);
    for (size_t i = 0; i < outputCells.size(); ++i)
    {
        const auto knob = outputCells[i].reduced (5, 0).withHeight (juce::jmin (86, outputRow.getHeight() - 18));
        layout.sliders[9 + i] = { knob, knob.withY (knob.getBottom()).withHeight (18) };
    }
    layout.envHeader = sectionHeaderBelow (inner, outputRow.getBottom() + 16);

    inner.removeFromTop (34);
    const auto faderRow = inner.removeFromTop (96);
    const auto faderCells = splitRow<3> (faderRow);
    for (size_t i = 0; i < faderCells.size(); ++i)
    {
        auto cell = faderCells[i].reduced (4, 0);
        const auto label = cell.removeFromBottom (18);
        const auto track = cell.reduced (0, 5);
        layout.sliders[11 + i] = { track.withSizeKeepingCentre (30, track.getHeight()), label };
    }
    layout.meterHeader = sectionHeaderBelow (inner, faderRow.getBottom() + 14);

    inner.removeFromTop (32);
    auto meters = inner.reduced (2, 0);
    layout.inputSparkline = meters.removeFromTop (82);
    meters.removeFromTop (8);
    layout.outputSparkline = meters.removeFromTop (82);
}

EditorLayout computeLayout (juce::Rectangle<int> bounds)
{
    EditorLayout layout;
    auto area = bounds.reduced (22, 18);
    layOutHeaderAndFooter (layout, area);

    layout.columns[0] = area.removeFromLeft (juce::roundToInt (static_cast<float> (area.getWidth()) * 0.24f));
    layout.columns[1] = area.removeFromLeft (juce::roundToInt (static_cast<float> (area.getWidth()) * 0.6842f));
    layout.columns[2] = area;

    layOutLeftColumn (layout, layout.columns[0]);
    layOutCentreColumn (layout, layout.columns[1]);
    layOutRightColumn (layout, layout.columns[2]);
    return layout;
}

} // namespace

//==============================================================================
OrluneAudioProcessorEditor::OrluneAudioProcessorEditor (OrluneAudioProcessor& owner)
    : juce::AudioProcessorEditor (owner),
      audioProcessor (owner),
      tooltipWindow (this, tooltipDelayMs),
      engineCycler ([&owner] { return owner.editorFeed.snapshot().readings.activeEngine; }, owner.apvts),
      inputSparkline ("IN", [&owner] { return owner.editorFeed.snapshot().input; }, theme::phosphorHot,
                      [&owner] { return owner.editorFeed.snapshot().readings.transientActivity; }, theme::phosphor),
      outputSparkline ("OUT", [&owner] { return owner.editorFeed.snapshot().output; }, theme::accentBright,
                       [&owner] { return std::abs (owner.editorFeed.snapshot().readings.gainChange) * 0.7f; }, theme::accent)
{
    setLookAndFeel (&lookAndFeel);

    styleComboBox (presetBox);
    presetBox.setTooltip ("Load a factory or user preset into the current plugin state.");
    presetBox.addListener (this);
    addAndMakeVisible (presetBox);
    refreshPresetLibrary (audioProcessor.presetSession.currentName());

    for (auto* button : { &loadButton, &saveButton })
    {
        button->setColour (juce::TextButton::buttonColourId, theme::controlFill);
        button->setColour (juce::TextButton::buttonOnColourId, theme::accentMid);
        button->setColour (juce::TextButton::textColourOffId, theme::labelWarm);
        button->setColour (juce::TextButton::textColourOnId, theme::text);
        button->addListener (this);
        addAndMakeVisible (*button);
    }
    loadButton.setTooltip ("Load an Orlune preset file.");
    saveButton.setTooltip ("Save the current Orlune preset.");

    styleLabel (statusLabel, theme::mutedText, juce::Justification::centred);
    statusLabel.setTooltip ("Preset and plugin status messages.");
    addAndMakeVisible (statusLabel);

    for (const auto* id : { "attack", "sustain", "body_gain", "body_tilt", "body_damp" })
        addSlider (id);
    addCombo ("syn_engine");
    combos.back()->label.setVisible (false);
    combos.back()->box.setVisible (false);
    addSlider ("syn_level");
    addSlider ("syn_decay");
    addSlider (juce::String (firstSlotParameter (parameters::MotionSlot::A).id));
    addSlider (juce::String (firstSlotParameter (parameters::MotionSlot::B).id));

    addCycleToggle();
    addCombo ("eng_cycle_mode");
    addCombo ("eng_cycle_hold");

    addSlider ("dry_wet");
    addSlider ("output_gain");
    for (const auto* id : { "env_sens", "env_attack", "env_release" })
    {
        auto& fader = addSlider (id).slider;
        fader.setSliderStyle (juce::Slider::LinearVertical);
        fader.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        fader.setColour (juce::Slider::trackColourId, theme::accent.withAlpha (0.78f));
        fader.setColour (juce::Slider::backgroundColourId, theme::accentDim);
        fader.setColour (juce::Slider::thumbColourId, theme::text);
    }

    for (const auto& group : parameters::motionGroups())
    {
        motionLanes.push_back (std::make_unique<ui::MotionLaneComponent> (audioProcessor.apvts, juce::String (group.prefix),
                                                                          juce::String (group.shortLabel)));
        addAndMakeVisible (*motionLanes.back());
    }
    motionLanes[5]->setCompact (true);
    motionLanes[6]->setCompact (true);

    engineCycler.setTooltip (juce::String (definitionOf ("syn_engine").tooltip));
    addAndMakeVisible (engineCycler);
    inputSparkline.setTooltip ("Input level meter with transient activity overlay.");
    addAndMakeVisible (inputSparkline);
    outputSparkline.setTooltip ("Output level meter with gain-change overlay.");
    addAndMakeVisible (outputSparkline);

    updateEngineParameterControls();
    setSize (editorWidth, editorHeight);
    startTimer (timerIntervalMs);
}

OrluneAudioProcessorEditor::~OrluneAudioProcessorEditor()
{
    stopTimer();
    loadButton.removeListener (this);
    saveButton.removeListener (this);
    presetBox.removeListener (this);
    setLookAndFeel (nullptr);
    saveDialog.reset();
    replaceDialog.reset();
    fileChooser.reset();
}

//==============================================================================
OrluneAudioProcessorEditor::SliderControl& OrluneAudioProcessorEditor::addSlider (const juce::String& parameterId)
{
    auto control = std::make_unique<SliderControl>();
    styleLabel (control->label, theme::labelWarm, juce::Justification::centred);

    control->slider.setLookAndFeel (&lookAndFeel);
    control->slider.setColour (juce::Slider::rotarySliderFillColourId, theme::accent);
    retargetSlider (*control, parameterId);

    addAndMakeVisible (control->label);
    addAndMakeVisible (control->slider);
    sliders.push_back (std::move (control));
    return *sliders.back();
}

void OrluneAudioProcessorEditor::addCombo (const juce::String& parameterId)
{
    const auto& definition = definitionOf (parameterId);
    auto control = std::make_unique<ComboControl>();
    styleLabel (control->label, theme::labelWarm, juce::Justification::centredLeft);
    control->label.setText (juce::String (definition.shortLabel), juce::dontSendNotification);

    const auto& items = parameters::displayChoices (definition);
    for (size_t i = 0; i < items.size(); ++i)
        control->box.addItem (juce::String (items[i]), static_cast<int> (i) + 1);

    styleComboBox (control->box);
    setTooltips (control->label, control->box, definition);

    if (auto* parameter = audioProcessor.apvts.getParameter (parameterId))
        control->attachment = std::make_unique<juce::ComboBoxParameterAttachment> (*parameter, control->box,
                                                                                   audioProcessor.apvts.undoManager);

    addAndMakeVisible (control->label);
    addAndMakeVisible (control->box);
    combos.push_back (std::move (control));
}

void OrluneAudioProcessorEditor::addCycleToggle()
{
    const auto& definition = definitionOf ("eng_cycle_en");
    auto control = std::make_unique<ToggleControl>();
    auto& button = control->button;
    button.setButtonText (juce::String (definition.shortLabel));
    button.setLookAndFeel (&lookAndFeel);
    button.setColour (juce::ToggleButton::textColourId, theme::text);
    button.setColour (juce::ToggleButton::tickColourId, theme::accent);
    button.setColour (juce::ToggleButton::tickDisabledColourId, theme::mutedText);
    button.setTooltip (juce::String (definition.tooltip));

    if (auto* parameter = audioProcessor.apvts.getParameter (juce::String (definition.id)))
        control->attachment = std::make_unique<juce::ButtonParameterAttachment> (*parameter, button, audioProcessor.apvts.undoManager);

    addAndMakeVisible (button);
    toggles.push_back (std::move (control));
}

std::unique_ptr<juce::SliderParameterAttachment> OrluneAudioProcessorEditor::attachSlider (const juce::String& parameterId,
                                                                                           juce::Slider& slider)
{
    if (auto* parameter = audioProcessor.apvts.getParameter (parameterId))
        return std::make_unique<juce::SliderParameterAttachment> (*parameter, slider, audioProcessor.apvts.undoManager);

    return nullptr;
}

void OrluneAudioProcessorEditor::retargetSlider (SliderControl& control, const juce::String& parameterId)
{
    const auto& definition = definitionOf (parameterId);
    control.label.setText (juce::String (definition.shortLabel), juce::dontSendNotification);
    setTooltips (control.label, control.slider, definition);

    if (control.parameterId == parameterId && control.attachment != nullptr)
        return;

    control.attachment.reset();
    control.parameterId = parameterId;
    ui::applySliderFormatting (control.slider, parameterId);
    control.attachment = attachSlider (parameterId, control.slider);
}

void OrluneAudioProcessorEditor::updateEngineParameterControls()
{
    const auto* engineValue = audioProcessor.apvts.getRawParameterValue ("syn_engine");
    const auto engine = engineValue == nullptr ? 0
                                               : juce::jlimit (0, dsp::synthTypeCount - 1, static_cast<int> (std::round (engineValue->load (std::memory_order_relaxed))));

    if (engine == lastEngineIndex)
        return;

    lastEngineIndex = engine;
    const auto* slotA = parameters::slotParameter (engine, parameters::MotionSlot::A);
    const auto* slotB = parameters::slotParameter (engine, parameters::MotionSlot::B);

    retargetSlider (*sliders[engineKnobA], juce::String (slotA->id));
    motionLanes[engineKnobA]->setLabel (juce::String (slotA->shortLabel));

    auto& knobB = *sliders[engineKnobB];
    const auto showKnobB = slotB != nullptr;
    knobB.label.setVisible (showKnobB);
    knobB.slider.setVisible (showKnobB);
    motionLanes[engineKnobB]->setVisible (showKnobB);

    if (showKnobB)
    {
        retargetSlider (knobB, juce::String (slotB->id));
        motionLanes[engineKnobB]->setLabel (juce::String (slotB->shortLabel));
    }

    resized();
}

//==============================================================================
void OrluneAudioProcessorEditor::resized()
{
    const auto layout = computeLayout (getLocalBounds());

    statusLabel.setBounds (layout.statusLabel);
    presetBox.setBounds (layout.presetBox);
    loadButton.setBounds (layout.loadButton);
    saveButton.setBounds (layout.saveButton);

    for (size_t i = 0; i < sliders.size() && i < layout.sliders.size(); ++i)
    {
        sliders[i]->slider.setBounds (layout.sliders[i].knob);
        sliders[i]->label.setBounds (layout.sliders[i].label);
    }

    for (size_t i = 0; i < motionLanes.size() && i < layout.lanes.size(); ++i)
        motionLanes[i]->setBounds (layout.lanes[i]);

    engineCycler.setBounds (layout.engineCycler);
    inputSparkline.setBounds (layout.inputSparkline);
    outputSparkline.setBounds (layout.outputSparkline);

    if (toggles.size() == 1 && combos.size() == 3)
    {
        toggles[0]->button.setBounds (layout.cycleToggle);
        combos[1]->label.setBounds (layout.modeLabel);
        combos[1]->box.setBounds (layout.modeBox);
        combos[2]->label.setBounds (layout.holdLabel);
        combos[2]->box.setBounds (layout.holdBox);
    }
}

juce::Rectangle<int> OrluneAudioProcessorEditor::footerBounds() const
{
    return computeLayout (getLocalBounds()).footer;
}

juce::Rectangle<int> OrluneAudioProcessorEditor::tempoBoxBounds() const
{
    const auto footer = footerBounds();
    const auto makerWidth = static_cast<int> (std::ceil (ui::glyphWidth (ui::makeFont (10.0f), JucePlugin_Manufacturer)));
    return { footer.getX() + makerWidth + 94, footer.getCentreY() - 7, 86, 14 };
}

void OrluneAudioProcessorEditor::paint (juce::Graphics& g)
{
    paintBackground (g);

    const auto layout = computeLayout (getLocalBounds());
    const juce::Rectangle<float> titleArea (static_cast<float> (layout.header.getX()), static_cast<float> (layout.header.getY()),
                                            static_cast<float> (juce::jmin (360, layout.header.getWidth())),
                                            static_cast<float> (juce::jmin (32, layout.header.getHeight())));
    ui::drawTextWithGlow (g, titleArea, JucePlugin_Name, juce::Justification::centredLeft, ui::makeFont (27.0f), theme::text);

    g.setColour (theme::accentMid);
    g.setFont (ui::makeFont (11.0f));
    g.drawText ("Transient Motion Resynthesizer",
                juce::Rectangle<int> (layout.header.getX(), juce::roundToInt (titleArea.getBottom()), 360, 18),
                juce::Justification::centredLeft, false);

    paintColumn (g, layout.columns[0], "TRANSIENTCORE");
    paintColumn (g, layout.columns[1], "RESYNTHESIS");
    paintColumn (g, layout.columns[2], "MASTER OUTPUT");

    ui::drawSectionHeader (g, layout.refineHeader, "REFINE");
    ui::drawSectionHeader (g, layout.outputHeader, "OUTPUT");
    ui::drawSectionHeader (g, layout.envHeader, "ENV");
    ui::drawSectionHeader (g, layout.meterHeader, "METER");

    paintFooter (g);
}

void OrluneAudioProcessorEditor::paintBackground (juce::Graphics& g) const
{
    const auto width = getWidth();
    const auto height = getHeight();
    g.fillAll (theme::background);

    g.setColour (theme::scanline);
    for (int y = 0; y < height; y += 3)
        g.fillRect (0, y, width, 1);

    // Dust: a fixed scatter of faint dots from an integer hash of the grid position.
    std::uint32_t rowSeed = 0;
    for (int y = 0; y < height; y += 9, rowSeed += 0x667C44A7u)
    {
        auto k = rowSeed;
        for (int x = 0; x < width; x += 11, k -= 0x0A498B65u)
        {
            const auto d = (k ^ (k >> 13)) * 0x4BF19F61u;
            const auto h = d ^ (d >> 16);

            if ((h & 31u) == 0)
            {
                g.setColour (juce::Colours::white.withAlpha (0.05f + static_cast<float> ((h >> 8) & 15u) / 512.0f));
                g.fillRect (x, y, 1, 1);
            }
        }
    }

    const auto w = static_cast<float> (width);
    const auto h = static_cast<float> (height);
    g.setColour (theme::scratch.withAlpha (0.32f));
    g.drawLine (40.0f, 0.0f, 12.0f, h, 1.0f);
    g.drawLine (380.0f, 72.0f, 350.0f, h - 40.0f, 1.0f);

    g.setGradientFill (juce::ColourGradient (juce::Colours::transparentBlack, w / 2.0f, h / 2.0f,
                                             juce::Colours::black.withAlpha (0.58f), w / 2.0f, h, true));
    g.fillAll();
}

void OrluneAudioProcessorEditor::paintFooter (juce::Graphics& g) const
{
    const auto footer = footerBounds();
    const auto cy = footer.getCentreY();
    const auto font = ui::makeFont (10.0f);
    const juce::String maker (JucePlugin_Manufacturer);
    const auto makerWidth = static_cast<int> (std::ceil (ui::glyphWidth (font, maker)));
    g.setFont (font);

    g.setColour (theme::labelWarm.withAlpha (0.86f));
    g.drawText (maker, juce::Rectangle<int> (footer.getX() + 10, cy - 7, makerWidth + 4, 14), juce::Justification::centredLeft, false);

    g.setColour (theme::mutedText.withAlpha (0.75f));
    g.fillRect (footer.getX() + makerWidth + 54, cy - 5, 1, 10);

    const auto readings = audioProcessor.editorFeed.snapshot().readings;
    const auto hostTempo = readings.hostTempo;
    const auto bpm = readings.bpm;
    const auto tempoBox = tempoBoxBounds();
    g.setColour (hostTempo ? theme::hostTempoOutline.withAlpha (0.3f) : theme::accent.withAlpha (0.3f));
    g.drawRect (tempoBox, 1);
    g.setColour (hostTempo ? theme::hostTempoText.withAlpha (0.7f) : theme::accentBright.withAlpha (0.7f));
    g.drawText ((hostTempo ? "DAW " : "INT ") + juce::String (bpm, 1) + " BPM", tempoBox, juce::Justification::centred, false);

    g.setColour (theme::dimText);
    g.drawText ("v" JucePlugin_VersionString, footer.reduced (10, 2).removeFromRight (54), juce::Justification::centredRight, false);
}

void OrluneAudioProcessorEditor::timerCallback()
{
    updateEngineParameterControls();
    repaint (0, getHeight() - 38, getWidth(), 38);
}

//==============================================================================
// Preset bar

void OrluneAudioProcessorEditor::setStatus (const juce::String& text)
{
    statusLabel.setText (text, juce::dontSendNotification);
}

void OrluneAudioProcessorEditor::refreshPresetLibrary (const juce::String& nameToSelect)
{
    const juce::ScopedValueSetter<bool> refreshing (isRefreshingPresets, true);

    auto target = nameToSelect.trim();
    if (target.isEmpty())
        target = audioProcessor.presetSession.currentName().trim();

    presetEntries = presets::listPresetLibrary (presets::getTamselUserPresetsDirectory());
    presetBox.clear (juce::dontSendNotification);

    const auto isUser = [] (const presets::PresetLibraryEntry& entry) { return ! entry.isFactory; };
    if (std::any_of (presetEntries.begin(), presetEntries.end(), isUser))
        presetBox.addSectionHeading ("User");
    if (! presetEntries.empty() && presetEntries.front().isFactory)
        presetBox.addSectionHeading ("Factory");

    auto selectedId = 0;

    for (size_t i = 0; i < presetEntries.size(); ++i)
    {
        const auto& entry = presetEntries[i];
        const auto itemId = static_cast<int> (i) + 1;

        if (entry.name.isNotEmpty())
            presetBox.addItem (entry.name, itemId);

        if (! entry.isFactory && i + 1 < presetEntries.size() && presetEntries[i + 1].isFactory)
        {
            presetBox.addSeparator();
            presetBox.addSectionHeading ("Factory");
        }

        // A name that matches no entry selects nothing: showing another preset (such as the
        // factory entry of the current program) would claim a state that was never applied.
        if (selectedId == 0 && target.isNotEmpty() && entry.name == target)
            selectedId = itemId;
    }

    presetBox.setSelectedId (selectedId, juce::dontSendNotification);
}

void OrluneAudioProcessorEditor::comboBoxChanged (juce::ComboBox* box)
{
    if (box != &presetBox || isRefreshingPresets)
        return;

    const auto index = presetBox.getSelectedId() - 1;
    if (index < 0 || index >= static_cast<int> (presetEntries.size()))
        return;

    const auto entry = presetEntries[static_cast<size_t> (index)];

    if (entry.isFactory)
        selectFactoryPreset (entry);
    else
        loadUserPreset (entry);
}

void OrluneAudioProcessorEditor::selectFactoryPreset (const presets::PresetLibraryEntry& entry)
{
    audioProcessor.presetSession.chooseFactoryPreset (entry.factoryIndex);
    setStatus (entry.name);
    updateEngineParameterControls();
}

void OrluneAudioProcessorEditor::loadUserPreset (const presets::PresetLibraryEntry& entry)
{
    const auto result = audioProcessor.presetSession.loadUserPreset (entry.file, entry.name);

    if (! result.success)
    {
        setStatus (result.errorMessage);
        return;
    }

    finishPresetLoad (result.presetName);
}

void OrluneAudioProcessorEditor::finishPresetLoad (const juce::String& name)
{
    setStatus ("Loaded " + name);
    updateEngineParameterControls();
}

void OrluneAudioProcessorEditor::buttonClicked (juce::Button* button)
{
    if (button == &loadButton)
        loadPresetFile();
    else if (button == &saveButton)
        savePresetFile();
}

void OrluneAudioProcessorEditor::loadPresetFile()
{
    fileChooser = std::make_unique<juce::FileChooser> ("Load preset", presets::getTamselUserPresetsDirectory(), "*.orlune", true);
    fileChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                              [this] (const juce::FileChooser& chooser) { loadChosenPresetFile (chooser.getResult()); });
}

void OrluneAudioProcessorEditor::loadChosenPresetFile (const juce::File& file)
{
    if (file == juce::File())
        return;

    const auto result = audioProcessor.presetSession.loadUserPreset (file, file.getFileNameWithoutExtension());

    if (! result.success)
    {
        setStatus (result.errorMessage);
        return;
    }

    refreshPresetLibrary (result.presetName);
    finishPresetLoad (result.presetName);
}

std::unique_ptr<juce::AlertWindow> OrluneAudioProcessorEditor::createDialog (const juce::String& title, const juce::String& message,
                                                                             juce::MessageBoxIconType icon)
{
    auto dialog = std::make_unique<juce::AlertWindow> (title, message, icon, this);
    dialog->setLookAndFeel (&lookAndFeel);
    dialog->setColour (juce::AlertWindow::backgroundColourId, theme::panel);
    dialog->setColour (juce::AlertWindow::textColourId, theme::text);
    dialog->setColour (juce::AlertWindow::outlineColourId, theme::accentDim);
    return dialog;
}

void OrluneAudioProcessorEditor::showDialog (juce::AlertWindow& dialog, std::function<void (OrluneAudioProcessorEditor&, int)> onFinished)
{
    // The dialog outlives nothing: the editor owns it, and the handler checks that the editor
    // still exists, since a dialog destroyed with the editor still reports its dismissal.
    juce::Component::SafePointer<OrluneAudioProcessorEditor> editor (this);
    dialog.enterModalState (true, juce::ModalCallbackFunction::create ([editor, onFinished] (int result)
                                                                       {
                                                                           if (auto* alive = editor.getComponent())
                                                                               onFinished (*alive, result);
                                                                       }),
                            false);
}

void OrluneAudioProcessorEditor::savePresetFile()
{
    auto suggestedName = audioProcessor.presetSession.currentName().trim();
    if (suggestedName.isEmpty())
        suggestedName = "Untitled";

    saveDialog = createDialog ("Save Preset", "Enter a name for this preset.", juce::MessageBoxIconType::NoIcon);
    saveDialog->addTextEditor ("presetName", suggestedName, "Name:");
    saveDialog->addButton ("Save", 1, juce::KeyPress (juce::KeyPress::returnKey));
    saveDialog->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));
    showDialog (*saveDialog, [] (OrluneAudioProcessorEditor& editor, int result) { editor.saveDialogFinished (result); });
}

void OrluneAudioProcessorEditor::saveDialogFinished (int result)
{
    if (result == 1 && saveDialog != nullptr)
    {
        auto name = saveDialog->getTextEditorContents ("presetName").trim();
        if (name.isEmpty())
            name = "Untitled";

        requestPresetSave (name);
    }

    saveDialog.reset();
}

void OrluneAudioProcessorEditor::requestPresetSave (const juce::String& name)
{
    const auto replacedName = audioProcessor.presetSession.presetReplacedBySaving (name);

    if (replacedName.isEmpty())
        writeUserPreset (name);
    else
        askToReplacePreset (name, replacedName);
}

void OrluneAudioProcessorEditor::askToReplacePreset (const juce::String& name, const juce::String& replacedName)
{
    const auto fileName = presets::sanitizeTamselPresetFileName (name);
    replaceDialog = createDialog ("Replace Preset",
                                  "The file \"" + fileName + "\" holds the preset \"" + replacedName + "\". Saving \"" + name
                                      + "\" replaces it.",
                                  juce::MessageBoxIconType::WarningIcon);
    replaceDialog->addButton ("Replace", 1, juce::KeyPress (juce::KeyPress::returnKey));
    replaceDialog->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));
    showDialog (*replaceDialog, [name] (OrluneAudioProcessorEditor& editor, int result) { editor.replaceDialogFinished (result, name); });
}

void OrluneAudioProcessorEditor::replaceDialogFinished (int result, const juce::String& name)
{
    if (result == 1)
        writeUserPreset (name);

    replaceDialog.reset();
}

void OrluneAudioProcessorEditor::writeUserPreset (const juce::String& name)
{
    const auto result = audioProcessor.presetSession.save (name);

    if (! result.success)
    {
        setStatus (result.errorMessage);
        return;
    }

    refreshPresetLibrary (name);
    setStatus ("Saved " + result.file.getFileNameWithoutExtension());
}
