#include "plugin/EngineParameterReader.h"

#include "parameters/ParameterDefinitions.h"

#include <cmath>

namespace velmora::orlune::plugin
{

using parameters::LaneMember;

EngineParameterReader::EngineParameterReader (juce::AudioProcessorValueTreeState& state)
{
    const auto sourceOf = [&state] (const std::string& id)
    {
        const auto* definition = parameters::findParameter (id);
        return Source { state.getRawParameterValue (juce::String (id)), definition->defaultValue };
    };

    for (const auto& definition : parameters::allParameters())
    {
        if (definition.engineValue)
            engineSources.emplace_back (sourceOf (definition.id), definition.engineValue);
        if (definition.motionValue != nullptr)
            followerSources.emplace_back (sourceOf (definition.id), definition.motionValue);
    }

    const auto& groups = parameters::motionGroups();
    for (std::size_t lane = 0; lane < laneSources.size(); ++lane)
        for (auto member : { LaneMember::Enabled, LaneMember::Rate, LaneMember::Depth, LaneMember::Shape })
            laneSources[lane][static_cast<std::size_t> (member)] =
                sourceOf (parameters::motionParameterId (groups[lane].prefix, member));
}

float EngineParameterReader::Source::read() const
{
    if (value == nullptr)
        return fallback;

    const float plain = value->load (std::memory_order_relaxed);
    return std::isfinite (plain) ? plain : fallback;
}

dsp::EngineParameters EngineParameterReader::engineParameters() const
{
    dsp::EngineParameters values;
    for (const auto& [source, field] : engineSources)
        field.store (values, source.read());

    return values;
}

dsp::MotionSettings EngineParameterReader::motionSettings() const
{
    dsp::MotionSettings settings;

    for (std::size_t lane = 0; lane < laneSources.size(); ++lane)
    {
        const auto read = [&sources = laneSources[lane]] (LaneMember member)
        { return sources[static_cast<std::size_t> (member)].read(); };
        settings.lanes[lane] = { dsp::switchOn (read (LaneMember::Enabled)), dsp::optionIndex (read (LaneMember::Rate)),
                                 read (LaneMember::Depth), dsp::optionIndex (read (LaneMember::Shape)) };
    }

    for (const auto& [source, field] : followerSources)
        settings.*field = source.read();

    return settings;
}

} // namespace velmora::orlune::plugin
