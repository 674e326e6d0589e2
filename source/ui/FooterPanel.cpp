#include "ui/FooterPanel.h"

#include "ui/JuceCompat.h"
#include "ui/ParameterControls.h"
#include "ui/PhosphorLookAndFeel.h"
#include "ui/Theme.h"

#include <cmath>

namespace velmora::orlune::ui
{
namespace
{

juce::Font footerFont() { return makeFont (10.0f); }

} // namespace

FooterPanel::FooterPanel (juce::String makerName, juce::String versionText, std::function<Tempo()> tempoSource)
    : maker (std::move (makerName)), version (std::move (versionText)), tempo (std::move (tempoSource)),
      makerWidth (static_cast<int> (std::ceil (glyphWidth (footerFont(), maker))))
{
    styleLabel (statusLabel, theme::mutedText, juce::Justification::centred);
    statusLabel.setTooltip ("Preset and plugin status messages.");
    addAndMakeVisible (statusLabel);
}

void FooterPanel::setStatus (const juce::String& text) { statusLabel.setText (text, juce::dontSendNotification); }

FooterLayout FooterPanel::layout() const { return layOutFooter (getLocalBounds(), makerWidth); }

void FooterPanel::resized() { statusLabel.setBounds (layout().status); }

void FooterPanel::paint (juce::Graphics& g)
{
    const auto pieces = layout();
    g.setFont (footerFont());

    g.setColour (theme::labelWarm.withAlpha (0.86f));
    g.drawText (maker, pieces.maker, juce::Justification::centredLeft, false);

    g.setColour (theme::mutedText.withAlpha (0.75f));
    g.fillRect (pieces.separator);

    const auto current = tempo ? tempo() : Tempo();
    g.setColour (current.fromHost ? theme::hostTempoOutline.withAlpha (0.3f) : theme::accent.withAlpha (0.3f));
    g.drawRect (pieces.tempoBox, 1);
    g.setColour (current.fromHost ? theme::hostTempoText.withAlpha (0.7f) : theme::accentBright.withAlpha (0.7f));
    g.drawText ((current.fromHost ? "DAW " : "INT ") + juce::String (current.bpm, 1) + " BPM", pieces.tempoBox,
                juce::Justification::centred, false);

    g.setColour (theme::dimText);
    g.drawText (version, pieces.version, juce::Justification::centredRight, false);
}

} // namespace velmora::orlune::ui
