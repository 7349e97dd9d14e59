/*
 * Lets tests drive components with made-up mouse input and check what they report and draw. Events
 * go straight to a component's handlers, and the recording callback keeps the resulting calls in
 * order. Painting runs a component's paint through a software renderer that notes each operation
 * and then carries it out, so both the records and the pixels can be checked. JUCE's GUI side is
 * started once for the whole run, before the first test.
 */
#include "EditorTestSupport.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

#include <ostream>

namespace editor_test
{
juce::MouseEvent mouseAt(juce::Component& c, float x, float y, juce::ModifierKeys mods,
                         juce::Point<float> pressedAt)
{
    // The default press position of -1.0e9 lies far below this limit, so it reads as "not given",
    // while real positions, including negative ones just outside the component, are kept.
    if (pressedAt.x < -1.0e8f)
        pressedAt = {x, y};
    // Event and press share one time, and the last two arguments make it a single click that was
    // not dragged.
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {x, y}, mods,
                            juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now,
                            pressedAt, now, 1, false);
}

juce::ModifierKeys alt()
{
    return juce::ModifierKeys(juce::ModifierKeys::altModifier);
}

juce::MouseWheelDetails wheel(float deltaY)
{
    juce::MouseWheelDetails w{};
    w.deltaX = 0.0f;
    w.deltaY = deltaY;
    w.isReversed = false;
    w.isSmooth = false;
    w.isInertial = false;
    return w;
}

bool Call::operator==(const Call& other) const
{
    // Floats are compared exactly, so an expected value has to be one the control reports to the
    // last bit.
    return name == other.name && paramIndex == other.paramIndex && value == other.value && y == other.y;
}

std::ostream& operator<<(std::ostream& os, const Call& c)
{
    return os << c.name << "(" << c.paramIndex << ", " << c.value << ", " << c.y << ")";
}

void RecordingCallback::valueChanged(EComponent* sender, int paramIndex, float value)
{
    calls.push_back({"valueChanged", paramIndex, value, 0.0f});
    // Each callback adds one entry to calls and one to senders, so senders[i] belongs to calls[i].
    senders.push_back(sender);
}

void RecordingCallback::mouseEntered(EComponent* sender, int paramIndex)
{
    calls.push_back({"mouseEntered", paramIndex, 0.0f, 0.0f});
    senders.push_back(sender);
}

void RecordingCallback::mouseExited(EComponent* sender, int paramIndex)
{
    calls.push_back({"mouseExited", paramIndex, 0.0f, 0.0f});
    senders.push_back(sender);
}

void RecordingCallback::interactionStarted(EComponent* sender, int paramIndex, juce::Point<float> position)
{
    calls.push_back({"interactionStarted", paramIndex, position.x, position.y});
    senders.push_back(sender);
}

void RecordingCallback::interactionEnded(EComponent* sender, int paramIndex)
{
    calls.push_back({"interactionEnded", paramIndex, 0.0f, 0.0f});
    senders.push_back(sender);
}

float RecordingCallback::getDefaultValue(int paramIndex)
{
    calls.push_back({"getDefaultValue", paramIndex, 0.0f, 0.0f});
    // This call carries no sender; the null entry keeps the two lists in step.
    senders.push_back(nullptr);
    return defaultValue;
}

void RecordingCallback::beginGesture(EComponent* sender, int paramIndex)
{
    calls.push_back({"beginGesture", paramIndex, 0.0f, 0.0f});
    senders.push_back(sender);
}

void RecordingCallback::endGesture(EComponent* sender, int paramIndex)
{
    calls.push_back({"endGesture", paramIndex, 0.0f, 0.0f});
    senders.push_back(sender);
}

std::vector<std::string> RecordingCallback::names() const
{
    std::vector<std::string> result;
    for (const auto& c : calls)
        result.push_back(c.name);
    return result;
}

std::vector<float> RecordingCallback::reportedValues() const
{
    std::vector<float> result;
    for (const auto& c : calls)
        if (c.name == "valueChanged")
            result.push_back(c.value);
    return result;
}

juce::Colour RecordingContext::currentColour()
{
    return stack->fillType.colour;
}

void RecordingContext::drawImage(const juce::Image& image, const juce::AffineTransform& t)
{
    // The renderer's current transform is included, so the record gives the place in the target
    // image, whatever origin or scale is set.
    images.push_back(
        {image.getPixelData(), stack->transform.getTransformWith(t), stack->fillType.getOpacity()});
    LowLevelGraphicsSoftwareRenderer::drawImage(image, t);
}

void RecordingContext::fillRect(const juce::Rectangle<int>& r, bool replace)
{
    rects.push_back({r.toFloat(), currentColour()});
    LowLevelGraphicsSoftwareRenderer::fillRect(r, replace);
}

void RecordingContext::fillRect(const juce::Rectangle<float>& r)
{
    rects.push_back({r, currentColour()});
    LowLevelGraphicsSoftwareRenderer::fillRect(r);
}

void RecordingContext::fillRectList(const juce::RectangleList<float>& list)
{
    // One call adds an entry for each rectangle in the list, so rects can hold more entries than
    // there were fill calls.
    for (const auto& r : list)
        rects.push_back({r, currentColour()});
    LowLevelGraphicsSoftwareRenderer::fillRectList(list);
}

void RecordingContext::fillPath(const juce::Path& path, const juce::AffineTransform& t)
{
    // Only the path's own transform is applied. Unlike images and glyphs, paths and rectangles are
    // recorded relative to the current origin.
    paths.push_back({path.getBoundsTransformed(t), currentColour()});
    LowLevelGraphicsSoftwareRenderer::fillPath(path, t);
}

void RecordingContext::drawGlyph(int glyphNumber, const juce::AffineTransform& t)
{
    const auto full = stack->transform.getTransformWith(t);
    glyphs.push_back({glyphNumber, full.getTranslationX(), full.getTranslationY(), getFont().getHeight(),
                      currentColour()});
    LowLevelGraphicsSoftwareRenderer::drawGlyph(glyphNumber, t);
}

// A component without a size still gets a 1 x 1 image, as JUCE has no valid image of zero width or
// height. The image must be declared before the context, which is built on it.
Painting::Painting(juce::Component& c)
    : image(juce::Image::ARGB, juce::jmax(1, c.getWidth()), juce::jmax(1, c.getHeight()), true),
      context(std::make_unique<RecordingContext>(image))
{
    juce::Graphics g(*context);
    c.paint(g);
}

std::vector<int> glyphsOf(const juce::Font& font, const juce::String& text)
{
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    // The offsets are required by the call but dropped; only the glyph numbers are wanted, to
    // compare with those a RecordingContext notes.
    font.getGlyphPositions(text, glyphs, offsets);
    return std::vector<int>(glyphs.begin(), glyphs.end());
}

juce::Font embeddedFont()
{
    return juce::Font(juce::Typeface::createSystemTypefaceFor(BinaryData::overpasssemibold_ttf,
                                                              (size_t)BinaryData::overpasssemibold_ttfSize));
}

namespace
{
// The framework's GUI side for the whole run: message manager, desktop, image cache.
class GuiEnvironment : public ::testing::Environment
{
public:
    // Created here and not in a constructor, because the environment object is made during static
    // initialisation, before main.
    void SetUp() override { initialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
    void TearDown() override { initialiser.reset(); }

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> initialiser;
};

// googletest takes ownership of the environment and deletes it, so nothing here may do so.
[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);
} // namespace
} // namespace editor_test
