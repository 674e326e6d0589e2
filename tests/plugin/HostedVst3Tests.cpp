// The built VST3 bundle as a host sees it.

#include "parameters/ParameterDefinitions.h"
#include "support/HostedPlugin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace velmora::orlune::test
{

namespace
{

class HostedVst3 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        juce::String error;
        plugin = velmora::orlune::test::loadBuiltVst3 (error);
        ASSERT_NE (plugin, nullptr) << error;
    }

    void TearDown() override { plugin.reset(); }

    juce::AudioProcessorParameter* hostParameter (int index) { return plugin->getParameters()[index]; }

    juce::AudioProcessorParameter* hostParameter (const std::string& id)
    {
        const auto& catalogue = parameters::allParameters();
        for (size_t i = 0; i < catalogue.size(); ++i)
            if (catalogue[i].id == id)
                return hostParameter (static_cast<int> (i));
        return nullptr;
    }

    /** Runs the buffer through the plug-in in host-sized blocks. */
    void process (juce::AudioBuffer<float>& buffer)
    {
        juce::MidiBuffer midi;
        for (int start = 0; start < buffer.getNumSamples(); start += 512)
        {
            juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, start,
                                            std::min (512, buffer.getNumSamples() - start));
            plugin->processBlock (block, midi);
        }
    }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
};

} // namespace

TEST (HostedVst3Description, ReportsTheIdentity)
{
    const auto description = velmora::orlune::test::describeBuiltVst3();
    ASSERT_NE (description, nullptr);
    EXPECT_EQ (description->name, "Orlune");
    EXPECT_EQ (description->manufacturerName, "Velmora");
    EXPECT_EQ (description->version, "1.0.0");
    EXPECT_EQ (description->category, "Fx|Dynamics");
    EXPECT_EQ (description->pluginFormatName, "VST3");
    EXPECT_FALSE (description->isInstrument);
}

TEST_F (HostedVst3, ExposesTheCatalogueInOrder)
{
    const auto& catalogue = parameters::allParameters();
    ASSERT_GE (plugin->getParameters().size(), static_cast<int> (catalogue.size()));

    for (size_t i = 0; i < catalogue.size(); ++i)
    {
        const auto& definition = catalogue[i];
        auto* parameter = hostParameter (static_cast<int> (i));
        SCOPED_TRACE (definition.id);

        EXPECT_EQ (parameter->getName (100), juce::String (definition.name));

        const float normalisedDefault =
            (definition.defaultValue - definition.minValue) / (definition.maxValue - definition.minValue);
        EXPECT_NEAR (parameter->getDefaultValue(), normalisedDefault, 1.0e-6f);
        EXPECT_NEAR (parameter->getValue(), normalisedDefault, 1.0e-6f);

        if (definition.kind == parameters::ParameterKind::Float)
        {
            EXPECT_EQ (parameter->getText (normalisedDefault, 64),
                       parameters::formatValue (definition.displayKind, definition.defaultValue));
        }
        else if (definition.kind == parameters::ParameterKind::Choice)
        {
            EXPECT_EQ (parameter->getText (normalisedDefault, 64),
                       juce::String (definition.choices[static_cast<size_t> (definition.defaultIndex)]));
        }
    }

    // After the catalogue come only the wrapper's own bypass and program parameters.
    juce::StringArray extras;
    for (int i = static_cast<int> (catalogue.size()); i < plugin->getParameters().size(); ++i)
        extras.add (hostParameter (i)->getName (100));
    EXPECT_EQ (extras.joinIntoString (","), "Bypass,Program");
}

TEST_F (HostedVst3, ShowsValueTextAndReadsTypedText)
{
    auto* bodyGain = hostParameter (2);
    EXPECT_EQ (bodyGain->getText (bodyGain->getValueForText ("-6.0 dB"), 64), "-6.0 dB");

    auto* dryWet = hostParameter (24);
    EXPECT_NEAR (dryWet->getValueForText ("50%"), 0.5f, 1.0e-4f);
}

TEST_F (HostedVst3, AcceptsStereoOnlyAndHasNoLatency)
{
    EXPECT_EQ (plugin->getLatencySamples(), 0);

    auto layout = plugin->getBusesLayout();
    EXPECT_EQ (layout.getMainInputChannelSet(), juce::AudioChannelSet::stereo());
    EXPECT_EQ (layout.getMainOutputChannelSet(), juce::AudioChannelSet::stereo());

    auto mono = layout;
    mono.inputBuses.getReference (0) = juce::AudioChannelSet::mono();
    mono.outputBuses.getReference (0) = juce::AudioChannelSet::mono();
    EXPECT_FALSE (plugin->checkBusesLayoutSupported (mono));
    EXPECT_TRUE (plugin->checkBusesLayoutSupported (layout));
}

TEST_F (HostedVst3, ProcessesABlock)
{
    plugin->prepareToPlay (48000.0, 512);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    for (int ch = 0; ch < 2; ++ch)
        for (int n = 0; n < 512; ++n)
            buffer.setSample (ch, n, n < 64 ? 0.8f * std::sin (0.3f * static_cast<float> (n)) : 0.0f);

    plugin->processBlock (buffer, midi);

    float energy = 0.0f;
    for (int ch = 0; ch < 2; ++ch)
        for (int n = 0; n < 512; ++n)
        {
            ASSERT_TRUE (std::isfinite (buffer.getSample (ch, n)));
            energy += buffer.getSample (ch, n) * buffer.getSample (ch, n);
        }
    EXPECT_GT (energy, 0.0f);

    plugin->releaseResources();
}

TEST_F (HostedVst3, ReportsATailThatCoversTheRingOfTheSynthesizedLayer)
{
    constexpr double rate = 48000.0;
    plugin->prepareToPlay (rate, 512);
    hostParameter ("syn_engine")->setValue (1.0f / 6.0f); // the filtered impulse
    hostParameter ("syn_level")->setValue (1.0f);
    hostParameter ("syn_imp_freq")->setValue (0.0f); // 100 Hz
    hostParameter ("syn_imp_res")->setValue (1.0f);  // rings longest

    // One hit, then silence: the layer rings on after the last input sample.
    juce::AudioBuffer<float> buffer (2, static_cast<int> (3.0 * rate));
    buffer.clear();
    for (int ch = 0; ch < 2; ++ch)
        buffer.setSample (ch, 24000, 0.8f);
    juce::AudioBuffer<float> settle (2, 512);
    settle.clear();
    process (settle); // the host's parameter changes arrive with a block
    process (buffer);

    int lastSound = 0;
    for (int n = 0; n < buffer.getNumSamples(); ++n)
        if (std::abs (buffer.getSample (0, n)) > 1.0e-6f)
            lastSound = n;
    const double ring = (lastSound - 24000) / rate;

    const double tail = plugin->getTailLengthSeconds();
    EXPECT_GT (ring, 0.2) << "the layer rings well past the hit";
    EXPECT_GE (tail, ring) << "a host that trusts the tail keeps all of the ring";
    EXPECT_LE (tail, ring + 0.01);

    // A short generator needs a short tail.
    hostParameter ("syn_engine")->setValue (2.0f / 6.0f); // FM, 50 ms
    process (settle);
    EXPECT_NEAR (plugin->getTailLengthSeconds(), 0.05, 1.0 / rate);

    plugin->releaseResources();
}

} // namespace velmora::orlune::test
