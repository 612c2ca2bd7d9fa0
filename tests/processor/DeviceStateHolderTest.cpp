/*
 * Tests how DeviceStateHolder writes the chosen unit and whether it is connected into saved state,
 * and how it applies both back on restore. It runs against a simulated USB unit and a
 * DeviceManager bound to the fixture's link. Each test gets a fresh fixture: a scoped home folder,
 * a link with its parameters, a manager, and a holder given both. Tests that only check what a
 * restore queues pause the link's worker and read the queued commands. Tests that need a real
 * connection let the worker run and pump messages until the USB state changes. Saved documents are
 * edited as XML (the DEVICE child, PARAM values) before being handed back to restoreStateXml.
 */
#include "processor/DeviceStateHolder.h"
#include "link/DeviceManager.h"
#include "support/LinkUnderTest.h"
#include "support/MessagePump.h"
#include "support/ScopedHome.h"
#include "support/SimulatedUsbUnit.h"

#include <gtest/gtest.h>

using testing_support::LinkUnderTest;
using testing_support::ofType;
using testing_support::pumpUntil;

namespace
{
// Long enough for the simulated link to open or close while pumpUntil runs the message loop.
constexpr int linkTimeoutMs = 15000;
const juce::String gainId = "gain_lo_left";

class DeviceStateHolderTest : public ::testing::Test
{
protected:
    // The default DEVICE node is added before any test body runs, so liveDevice() finds a child
    // and a fresh save reads "None" and "off".
    DeviceStateHolderTest() { holder.addDefaultDeviceNode(); }

    // Registers a simulated unit under the serial so the manager can find and select it; the
    // returned handle is not used by these tests.
    static int plugIn (const char* serial) { return tk4sim_add_unit (serial, TK4SIM_DEFAULT_PRODUCT_ID); }

    bool waitForUsb (bool open)
    {
        // Pumps messages until the manager's USB state equals open; returns false if linkTimeoutMs
        // passes first.
        return pumpUntil ([&] { return manager.isUsbConnected() == open; }, linkTimeoutMs);
    }

    // A saved state whose unit choice is replaced by the given texts.
    std::unique_ptr<juce::XmlElement> stateWith (const juce::String& deviceName, const juce::String& autoConnect)
    {
        // Starts from a real save so the root tag and PARAM children are what the holder writes,
        // and only the two DEVICE attributes differ; relies on every save carrying a DEVICE child.
        auto xml = holder.createStateXml();
        auto* device = xml->getChildByName ("DEVICE");
        device->setAttribute ("device_name", deviceName);
        device->setAttribute ("auto_connect", autoConnect);
        return xml;
    }

    // Reads from a copy of the parameters' live tree, which the tests compare with saves to show
    // that saving leaves it unchanged.
    juce::ValueTree liveDevice() { return unit.getParameters().copyState().getChildWithName ("DEVICE"); }

    // The raw value is the plain, unnormalised value, so it compares directly with the values
    // setGain and otherGain use.
    float gain() { return unit.getParameters().getRawParameterValue (gainId)->load(); }

    void setGain (float plainValue)
    {
        auto* parameter = unit.getParameters().getParameter (gainId);
        // The parameter takes a 0-to-1 value, so the plain value is converted first; the raw value
        // read by gain() follows it.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    }

    // A plain value of the gain other than its present one.
    float otherGain()
    {
        const auto& range = unit.getParameters().getParameter (gainId)->getNormalisableRange();
        // Takes the plain value at 0.75 of the range, snapped to a legal step; if the gain already
        // sits there, the value at 0.25 is returned instead.
        const auto candidate = range.snapToLegalValue (range.convertFrom0to1 (0.75f));
        return candidate != gain() ? candidate : range.snapToLegalValue (range.convertFrom0to1 (0.25f));
    }

    static void setGainIn (juce::XmlElement& xml, float plainValue)
    {
        // Every PARAM whose id matches gets the value; a document without one is left as it was.
        for (auto* param : xml.getChildWithTagNameIterator ("PARAM"))
            if (param->getStringAttribute ("id") == gainId)
                param->setAttribute ("value", plainValue);
    }

    // Declared first so the home folder exists before the link, manager and holder are built, and
    // outlives them, since members are destroyed in reverse order.
    testing_support::ScopedHome home;
    LinkUnderTest unit;
    DeviceManager manager { unit.getLink() };
    // The holder takes pointers to the unit's parameters and to the manager, so both must be
    // constructed before it, as the member order ensures.
    DeviceStateHolder holder { &unit.getParameters(), &manager, false };
};
} // namespace

TEST_F (DeviceStateHolderTest, AFreshInstanceSavesNoneAndOff)
{
    const auto xml = holder.createStateXml();
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "HarmonicEqualizer");

    // DEVICE is expected as the last child, after the parameters, with exactly these two
    // attributes in this order.
    const auto* device = xml->getChildElement (xml->getNumChildElements() - 1);
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (device->getTagName(), "DEVICE");
    ASSERT_EQ (device->getNumAttributes(), 2);
    EXPECT_EQ (device->getAttributeName (0), "device_name");
    EXPECT_EQ (device->getAttributeValue (0), "None");
    EXPECT_EQ (device->getAttributeName (1), "auto_connect");
    EXPECT_EQ (device->getAttributeValue (1), "off");
}

TEST_F (DeviceStateHolderTest, AUnitNotConnectedIsSavedOffAndRestoredWithoutConnecting)
{
    // With the worker paused, commands stay queued, so takeQueued shows what was posted and no
    // connection is made.
    unit.pauseWorker();
    plugIn ("USB-1");
    manager.selectDevice ("USB-1", false);

    auto xml = holder.createStateXml();
    EXPECT_EQ (xml->getChildByName ("DEVICE")->getStringAttribute ("device_name"), "USB-1");
    EXPECT_EQ (xml->getChildByName ("DEVICE")->getStringAttribute ("auto_connect"), "off");

    manager.selectDevice ("None", false);
    // Empties the queue of what the selections above posted, so the check after the restore sees
    // only the restore's commands.
    unit.takeQueued();
    holder.restoreStateXml (std::move (xml));

    EXPECT_EQ (manager.getSelectedDevice(), "USB-1");
    EXPECT_TRUE (ofType (unit.takeQueued(), CommandType::ConnectUsb).empty());
}

TEST_F (DeviceStateHolderTest, OnlyTheExactTextOnConnectsAtRestore)
{
    unit.pauseWorker();
    plugIn ("USB-1");
    const struct
    {
        const char* text;
        bool connects;
    } cases[] = { { "on", true }, { "On", false }, { "ON", false }, { "off", false }, { "", false }, { "on ", false } };

    for (const auto& c : cases)
    {
        holder.restoreStateXml (stateWith ("USB-1", c.text));
        EXPECT_EQ (manager.getSelectedDevice(), "USB-1") << c.text;
        // Only the restore's own connect counts, not the update's.
        EXPECT_EQ (ofType (unit.takeQueued(), CommandType::ConnectUsb).size(), c.connects ? 1u : 0u) << "\"" << c.text << "\"";
    }
}

TEST_F (DeviceStateHolderTest, TheUnitIdIsTakenFromTheDeviceNameTokens)
{
    unit.pauseWorker();
    const struct
    {
        const char* deviceName;
        const char* unitId;
    } cases[] = { { "SN-1", "SN-1" },
                  { "USB SN-2", "SN-2" },
                  { "\"My unit\" SN-3", "SN-3" },
                  { "\"My unit\"", "\"My unit\"" },
                  { "a b c", "" },
                  { "a  b", "" }, // two spaces: an empty part between them
                  { "", "" },
                  { "None", "" } };

    for (const auto& c : cases)
    {
        // Selecting "OTHER" first makes each case's expected value differ from whatever the
        // previous restore left selected.
        manager.selectDevice ("OTHER", false);
        holder.restoreStateXml (stateWith (c.deviceName, "off"));
        EXPECT_EQ (manager.getSelectedDevice(), c.unitId) << "device_name \"" << c.deviceName << "\"";
    }
}

TEST_F (DeviceStateHolderTest, AConnectedUnitIsSavedOnAndReconnectedByRestore)
{
    plugIn ("USB-1");
    manager.selectDevice ("USB-1", true);
    ASSERT_TRUE (waitForUsb (true));

    auto xml = holder.createStateXml();
    EXPECT_EQ (xml->getChildByName ("DEVICE")->getStringAttribute ("device_name"), "USB-1");
    EXPECT_EQ (xml->getChildByName ("DEVICE")->getStringAttribute ("auto_connect"), "on");

    // Dropping the link and waiting for it to close means the reconnect checked below can only
    // come from the restore.
    manager.selectDevice ("None", false);
    ASSERT_TRUE (waitForUsb (false));
    holder.restoreStateXml (std::move (xml));
    EXPECT_TRUE (waitForUsb (true));
    EXPECT_EQ (manager.getSelectedDevice(), "USB-1");
}

TEST_F (DeviceStateHolderTest, AnEmptyOrForeignDocumentKeepsTheParametersAndAppliesTheLiveChoice)
{
    plugIn ("USB-1");
    const auto kept = otherGain();
    setGain (kept);

    auto foreign = holder.createStateXml();
    foreign->setTagName ("SomethingElse");
    // The foreign document carries a gain other than kept, so restoring it would be seen in gain()
    // if it were applied.
    setGainIn (*foreign, gain() == kept ? otherGain() : kept);

    // documents[0] stays null, so the loop covers both a null document and one with a foreign
    // root.
    std::unique_ptr<juce::XmlElement> documents[2];
    documents[1] = std::move (foreign);

    for (auto& document : documents)
    {
        // Connecting before each restore shows that the restore drops a live connection rather
        // than merely not making one.
        manager.selectDevice ("USB-1", true);
        ASSERT_TRUE (waitForUsb (true));

        holder.restoreStateXml (std::move (document));

        // The live choice is the default one: no unit, and the link is dropped.
        EXPECT_TRUE (manager.getSelectedDevice().isEmpty());
        EXPECT_TRUE (waitForUsb (false));
        EXPECT_EQ (gain(), kept);
        EXPECT_EQ (liveDevice()["device_name"].toString(), "None");
    }
}

TEST_F (DeviceStateHolderTest, ARootTagDifferingOnlyInCaseRestoresTheParameters)
{
    const auto restored = otherGain();
    auto xml = holder.createStateXml();
    // Only the letter case of the root differs; the parameters may arrive asynchronously, hence
    // the pumping below.
    xml->setTagName ("harmonicequalizer");
    setGainIn (*xml, restored);

    holder.restoreStateXml (std::move (xml));
    EXPECT_TRUE (pumpUntil ([&] { return gain() == restored; }, 5000));
}

TEST_F (DeviceStateHolderTest, ADocumentWithoutTheUnitChoiceRestoresParametersAndGetsTheDefaultBack)
{
    plugIn ("USB-1");
    manager.selectDevice ("USB-1", true);
    ASSERT_TRUE (waitForUsb (true));

    const auto restored = otherGain();
    auto xml = holder.createStateXml();
    // With DEVICE removed, the restore must still apply the PARAM values and fall back to no unit
    // and no link.
    xml->deleteAllChildElementsWithTagName ("DEVICE");
    setGainIn (*xml, restored);

    holder.restoreStateXml (std::move (xml));
    EXPECT_TRUE (pumpUntil ([&] { return gain() == restored; }, 5000));
    EXPECT_TRUE (manager.getSelectedDevice().isEmpty());
    EXPECT_TRUE (waitForUsb (false));

    const auto device = liveDevice();
    ASSERT_TRUE (device.isValid());
    EXPECT_EQ (device["device_name"].toString(), "None");
    EXPECT_EQ (device["auto_connect"].toString(), "off");

    // Later saves carry the unit choice again.
    manager.selectDevice ("USB-1", false);
    const auto saved = holder.createStateXml();
    ASSERT_NE (saved->getChildByName ("DEVICE"), nullptr);
    EXPECT_EQ (saved->getChildByName ("DEVICE")->getStringAttribute ("device_name"), "USB-1");
}

TEST_F (DeviceStateHolderTest, SavingNeverChangesTheLiveTree)
{
    plugIn ("USB-1");
    manager.selectDevice ("USB-1", true);
    ASSERT_TRUE (waitForUsb (true));

    const auto first = holder.createStateXml();
    const auto second = holder.createStateXml();
    // Two saves in a row are equal, and "auto_connect" is "on" from the live connection although
    // the live tree below still holds "None" and "off".
    EXPECT_TRUE (first->isEquivalentTo (second.get(), false));
    EXPECT_EQ (first->getChildByName ("DEVICE")->getStringAttribute ("auto_connect"), "on");

    EXPECT_EQ (liveDevice()["device_name"].toString(), "None");
    EXPECT_EQ (liveDevice()["auto_connect"].toString(), "off");
}

TEST_F (DeviceStateHolderTest, NetworkDiscoveryFollowsTheGlobalSettings)
{
    EXPECT_FALSE (holder.isNetworkDiscoveryEnabled());

    home.getSettingsFolder().createDirectory();
    // Only a holder constructed after the settings file is written sees the flag.
    ASSERT_TRUE (home.getSettingsFile().replaceWithText ("<globalSettings enableNetworkDiscovery=\"yes\"/>"));
    const DeviceStateHolder later (&unit.getParameters(), &manager, false);
    EXPECT_TRUE (later.isNetworkDiscoveryEnabled());
    EXPECT_FALSE (holder.isNetworkDiscoveryEnabled()); // read once, at construction
}
