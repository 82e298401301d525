/*
 * Feeds scene descriptions to SceneLoader as parsed JSON, as text and as files, then inspects the
 * nodes that result or the error message. A load returns nullopt on success and otherwise one
 * message naming the file and the place of the fault. Recorder components carry the text, number
 * and reference fields through which the tests see what was read and where references point. Each
 * test makes its Engine before loading, since the loader and FindNode are not handed one. The
 * SceneManager cases add switching scenes over frames and reading the list of scenes.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/MeshRenderer.h"
#include "engine/scenefile/SceneLoader.h"
#include "engine/scenefile/SceneManager.h"
#include "engine/scenefile/StateDump.h"
#include "tests/support/Recorder.h"
#include "tests/support/TestFiles.h"

using nlohmann::json;

namespace {

// Shared by the build and dump tests. It holds each kind of reference in one scene: a template
// pointing into itself, a path through an instance, a whole template, and null.
const json validScene = json::parse(R"({
  "materials": {"Red": {"color": [1, 0, 0]}},
  "templates": [
    {"name": "Plot", "components": [{"type": "Recorder", "label": "plot", "target": "@Plot/Stalk"}],
     "children": [{"name": "Stalk", "components": [{"type": "MeshRenderer", "mesh": "cylinder", "material": "Red"}]}]}
  ],
  "nodes": [
    {"name": "World", "position": [1, 2, 3], "children": [
      {"instance": "@Plot", "name": "Plot1", "position": [5, 0, 0]},
      {"name": "Watcher", "components": [{"type": "Recorder", "label": "w", "target": "World/Plot1/Stalk",
                                          "targets": ["World", "@Plot", null], "number": 3}]}
    ]}
  ]
})");

TEST(SceneLoader, BuildsNodesTemplatesInstancesAndReferences) {
  Engine engine;
  // The log is static, so entries left by an earlier test would spoil the count of Awake calls
  // below.
  Recorder::log.clear();
  ASSERT_EQ(SceneLoader::LoadJson(validScene, "test.json"), std::nullopt);

  Node* plot = FindNode("World/Plot1");
  ASSERT_NE(plot, nullptr);
  // Positions add up along the parents: (1, 2, 3) of World plus (5, 0, 0) of Plot1 gives (6, 2,
  // 3).
  EXPECT_EQ(plot->Position(), glm::vec3(6, 2, 3));
  auto* plotRecorder = plot->GetComponent<Recorder>();
  EXPECT_EQ(plotRecorder->target.Get(), plot->Find("Stalk")) << "a template's own reference follows the clone";
  auto* watcher = FindNode("World/Watcher")->GetComponent<Recorder>();
  EXPECT_EQ(watcher->target.Get(), plot->Find("Stalk"));
  EXPECT_EQ(watcher->targets[0].Get(), FindNode("World"));
  EXPECT_EQ(watcher->targets[1].Get(), engine.FindTemplate("Plot"));
  // A null entry keeps its slot as an empty reference, so later indices do not shift.
  EXPECT_FALSE(watcher->targets[2]);
  EXPECT_EQ(watcher->number, 3);
  // The material gives three numbers, and alpha comes out as 1.
  EXPECT_EQ(plot->Find("Stalk")->GetComponent<MeshRenderer>()->EffectiveColor(), glm::vec4(1, 0, 0, 1));
  // Only live objects woke: the template never did.
  EXPECT_EQ(std::count(Recorder::log.begin(), Recorder::log.end(), "plot:Awake"), 1);
}

TEST(SceneLoader, ATemplateUsedInsideALaterTemplateKeepsItsOwnReferences) {
  Engine engine;
  // The reference is carried over twice: from Slot's Icon to the one under Panel's First, then to
  // the one under P/First. If either copy skipped it, the target would still be a node inside a
  // template.
  const json scene = json::parse(R"({
    "templates": [
      {"name": "Slot", "components": [{"type": "Recorder", "target": "@Slot/Icon"}], "children": [{"name": "Icon"}]},
      {"name": "Panel", "children": [{"instance": "@Slot", "name": "First"}]}
    ],
    "nodes": [{"instance": "@Panel", "name": "P"}]
  })");
  ASSERT_EQ(SceneLoader::LoadJson(scene, "nested.json"), std::nullopt);
  Node* first = FindNode("P/First");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetComponent<Recorder>()->target.Get(), first->Find("Icon"));
}

// "./" and "../" paths start at the node of the component that holds the field, so a
// subtree can be moved or cloned without rewriting the paths inside it.
TEST(SceneLoader, RelativeReferencesResolveFromTheComponentsNode) {
  Engine engine;
  // Pad refers to Sign, which is declared after it, so the target does not exist yet while Pad is
  // being read. "." means Pad itself, ".." the site, and "./Spot" Pad's child. West overrides only
  // "target" and keeps the "targets" list.
  const json scene = json::parse(R"({
    "templates": [
      {"name": "Site", "children": [
        {"name": "Pad", "components": [{"type": "Recorder", "target": "../Sign/Board", "targets": [".", "..", "./Spot"]}],
         "children": [{"name": "Spot"}]},
        {"name": "Sign", "children": [{"name": "Board"}]}]}
    ],
    "nodes": [{"name": "Land", "children": [
      {"instance": "@Site", "name": "East"},
      {"instance": "@Site", "name": "West", "set": {"Pad/Recorder": {"target": "./Spot"}}}]}]
  })");
  ASSERT_EQ(SceneLoader::LoadJson(scene, "relative.json"), std::nullopt);
  for (const char* site : {"Land/East", "Land/West"}) {
    Node* pad = FindNode(std::string(site) + "/Pad");
    ASSERT_NE(pad, nullptr) << site;
    auto* recorder = pad->GetComponent<Recorder>();
    EXPECT_EQ(recorder->targets[0].Get(), pad) << site;
    EXPECT_EQ(recorder->targets[1].Get(), FindNode(site)) << site;
    EXPECT_EQ(recorder->targets[2].Get(), pad->Find("Spot")) << site;
  }
  // East keeps the template's target, the sign beside the pad. West's "./Spot" starts at the pad,
  // not at the instance's root, although "set" is written on the instance.
  EXPECT_EQ(FindNode("Land/East/Pad")->GetComponent<Recorder>()->target.Get(), FindNode("Land/East/Sign/Board"));
  EXPECT_EQ(FindNode("Land/West/Pad")->GetComponent<Recorder>()->target.Get(), FindNode("Land/West/Pad/Spot"))
      << "an instance's override is read from the clone's node";
}

TEST(SceneLoader, AnInstanceSetsFieldsOfItsOwnComponentsAndKeepsTheRest) {
  Engine engine;
  // A key in "set" is a node path inside the instance followed by the component type. "Recorder"
  // alone means the instance's own node, and "Spot/Recorder" its child. "Cheap" comes from the
  // same template without "set" and shows that the overrides of "Dear" do not reach the template.
  const json scene = json::parse(R"({
    "templates": [
      {"name": "Land", "components": [{"type": "Recorder", "label": "land", "number": 1, "target": "@Land/Spot"}],
       "children": [{"name": "Spot", "components": [{"type": "Recorder", "label": "spot"}]}]}
    ],
    "nodes": [
      {"name": "Other"},
      {"instance": "@Land", "name": "Cheap"},
      {"instance": "@Land", "name": "Dear", "set": {"Recorder": {"number": 7},
                                                     "Spot/Recorder": {"label": "far", "target": "Other"}}}
    ]
  })");
  ASSERT_EQ(SceneLoader::LoadJson(scene, "set.json"), std::nullopt);
  auto* cheap = FindNode("Cheap")->GetComponent<Recorder>();
  auto* dear = FindNode("Dear")->GetComponent<Recorder>();
  EXPECT_EQ(cheap->number, 1);
  EXPECT_EQ(dear->number, 7);
  EXPECT_EQ(dear->label, "land");
  EXPECT_EQ(dear->target.Get(), FindNode("Dear/Spot")) << "the template's own reference still follows the clone";
  auto* spot = FindNode("Dear/Spot")->GetComponent<Recorder>();
  EXPECT_EQ(spot->label, "far");
  // A path without "./" or "@" starts at the scene root, even when it is set inside an instance.
  EXPECT_EQ(spot->target.Get(), FindNode("Other"));
  EXPECT_EQ(FindNode("Cheap/Spot")->GetComponent<Recorder>()->label, "spot");
}

TEST(SceneLoader, DumpWritesPathsActiveFlagsPositionsAndFields) {
  Engine engine;
  ASSERT_EQ(SceneLoader::LoadJson(validScene, "test.json"), std::nullopt);
  const auto dump = StateDump::DumpNode(*FindNode("World/Watcher"));
  EXPECT_EQ(dump["path"], "World/Watcher");
  EXPECT_EQ(dump["active"], true);
  EXPECT_EQ(dump["components"][0]["type"], "Recorder");
  // The dump writes references in the notation scene files use: a path for a live node, and "@"
  // with the name for a template.
  EXPECT_EQ(dump["components"][0]["target"], "World/Plot1/Stalk");
  EXPECT_EQ(dump["components"][0]["targets"][1], "@Plot");
}

// One row of a fault table: the scene as text and the complete message expected for it. Both fault
// suites use it.
struct BrokenCase {
  const char* scene;
  const char* message;
};

class BrokenSceneTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenSceneTest, NamesTheFileNodeComponentAndField) {
  Engine engine;
  // The text is parsed before the loader sees it, so this table can hold only faults that survive
  // a plain parse. Repeated keys and overflowing numbers are in the BrokenTextTest table.
  const auto error = SceneLoader::LoadJson(json::parse(GetParam().scene), "broken.json");
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(*error, GetParam().message);
  EXPECT_EQ(engine.SceneRoot().ChildCount(), 0) << "nothing half-built is left";
}

// Messages are compared whole, so rewording one in the loader means changing its row. The misspelt
// keys "lable" and "numbr" are the faults under test. A fault inside a template is reported at
// "@T", one in an instance's "set" at the instance's node. ".." on a template's root is refused
// even though the instance would have a parent.
INSTANTIATE_TEST_SUITE_P(
    Errors, BrokenSceneTest,
    ::testing::Values(
        BrokenCase{R"({"nodes": [{"name": "A", "components": [{"type": "Nope"}]}]})",
                   "broken.json: node 'A', component 'Nope': unknown component type"},
        BrokenCase{R"({"nodes": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Recorder", "lable": "x"}]}]}]})",
                   "broken.json: node 'A/B', component 'Recorder', field 'lable': unknown field"},
        BrokenCase{R"({"nodes": [{"name": "A", "components": [{"type": "Recorder", "number": "three"}]}]})",
                   "broken.json: node 'A', component 'Recorder', field 'number': expected an integer"},
        BrokenCase{R"({"nodes": [{"name": "A", "components": [{"type": "Recorder", "target": "A/Missing"}]}]})",
                   "broken.json: node 'A', component 'Recorder', field 'target': dangling reference 'A/Missing'"},
        BrokenCase{R"({"nodes": [{"name": "A", "components": [{"type": "Recorder", "target": "../B/Missing"}]}, {"name": "B"}]})",
                   "broken.json: node 'A', component 'Recorder', field 'target': dangling reference '../B/Missing'"},
        BrokenCase{R"({"templates": [{"name": "T", "components": [{"type": "Recorder", "target": ".."}]}],
                       "nodes": [{"instance": "@T", "name": "A"}]})",
                   "broken.json: node '@T', component 'Recorder', field 'target': '..' leaves the template 'T'"},
        BrokenCase{R"({"nodes": [{"name": "A", "components": [{"type": "MeshRenderer", "material": "Gold"}]}]})",
                   "broken.json: node 'A', component 'MeshRenderer', field 'material': no material 'Gold'"},
        BrokenCase{R"({"nodes": [{"name": "A", "position": [1, 2]}]})",
                   "broken.json: node 'A': expected an array of 3 numbers"},
        BrokenCase{R"({"nodes": [{"instance": "@Nothing"}]})", "broken.json: field 'instance': no template '@Nothing'"},
        BrokenCase{R"({"templates": [{"name": "T", "components": [{"type": "Recorder"}]}],
                       "nodes": [{"instance": "@T", "name": "A", "set": {"Gone/Recorder": {"number": 1}}}]})",
                   "broken.json: node 'A', field 'set': no node 'Gone' in the instance"},
        BrokenCase{R"({"templates": [{"name": "T", "components": [{"type": "Recorder"}]}],
                       "nodes": [{"instance": "@T", "name": "A", "set": {"Recorder": {"numbr": 1}}}]})",
                   "broken.json: node 'A', component 'Recorder', field 'numbr': unknown field"},
        BrokenCase{R"({"scenery": []})", "broken.json: unknown top-level key 'scenery'"}));

TEST(SceneManager, AnAsyncLoadReplacesTheSceneOnALaterFrameAndKeepsKeptAliveObjects) {
  const auto dir = test_files::FreshDir("scene-manager-test");
  std::ofstream(dir / "a.json") << R"({"nodes": [{"name": "Keeper"}, {"name": "OldThing"}]})";
  std::ofstream(dir / "b.json") << R"({"nodes": [{"name": "NewThing"}]})";

  Engine engine;
  SceneManager& scenes = SceneManager::Get();
  // Scenes are loaded by their index in this list: 0 is a.json and 1 is b.json.
  scenes.SetBuildScenes({(dir / "a.json").string(), (dir / "b.json").string()});
  ASSERT_TRUE(scenes.LoadScene(0));
  // A Ref turns false once its node is destroyed, which lets the test ask about nodes after the
  // switch. A plain pointer would dangle.
  Ref<Node> keeper(FindNode("Keeper")), old(FindNode("OldThing"));
  DontDestroyOnLoad(keeper.Get());

  engine.Frame(0.01f);
  auto op = scenes.LoadSceneAsync(1);  // counts as a request of the frame just run
  // The request alone changes nothing: the old scene stays until the next Frame, which does the
  // whole switch and sets isDone.
  EXPECT_FALSE(op->isDone);
  EXPECT_TRUE(old);
  engine.Frame(0.01f);
  EXPECT_TRUE(op->isDone);
  EXPECT_FALSE(old);
  EXPECT_TRUE(keeper);
  EXPECT_NE(FindNode("NewThing"), nullptr);
  // The index follows the scene loaded last, even though a node kept from scene 0 is still alive.
  EXPECT_EQ(scenes.ActiveSceneIndex(), 1);
  std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

TEST(SceneLoader, IncludedFilesAddTheirTemplatesAndNodes) {
  const auto dir = test_files::FreshDir("scene-include-test");
  std::filesystem::create_directories(dir / "parts");
  std::ofstream(dir / "parts" / "props.json") << R"({"templates": [{"name": "Rock"}], "nodes": [{"name": "Hill"}]})";
  // The include path is relative to the folder of the including file. The file's own nodes use
  // "@Rock" from the included one, so included templates have to be known before these nodes are
  // built.
  std::ofstream(dir / "main.json") << R"({"include": ["parts/props.json"], "nodes": [{"instance": "@Rock", "name": "R1"}]})";
  std::ofstream(dir / "bad.json") << R"({"include": ["parts/missing.json"]})";
  Engine engine;
  ASSERT_EQ(SceneLoader::LoadFile((dir / "main.json").string()), std::nullopt);
  EXPECT_NE(FindNode("Hill"), nullptr);
  EXPECT_NE(FindNode("R1"), nullptr);
  const auto error = SceneLoader::LoadFile((dir / "bad.json").string());
  ASSERT_TRUE(error);
  // The message names the included file that is missing, not just the file that asked for it.
  EXPECT_NE(error->find("parts/missing.json: cannot open the scene file"), std::string::npos) << *error;
  std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

// Faults found only while reading the text: each is one message naming the file and the
// place, and nothing of the scene is built.
class BrokenTextTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenTextTest, NamesTheFileAndThePlace) {
  Engine engine;
  // LoadText gets the raw text, where a repeated key or an overflowing number can still be seen.
  const auto error = SceneLoader::LoadText(GetParam().scene, "broken.json");
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(*error, GetParam().message);
  EXPECT_EQ(engine.SceneRoot().ChildCount(), 0);
}

// 1e999 is too large even for a double, so parsing stops and the place is given as a JSON path.
// 1e39 fits a double but not a float, whose largest value is about 3.4e38, so it is caught later
// and reported by node name. A node whose name cannot be read appears as "Node". The cut-off text
// has 24 characters, so its end is reported at column 25.
INSTANTIATE_TEST_SUITE_P(
    Errors, BrokenTextTest,
    ::testing::Values(
        BrokenCase{R"({"nodes": [{"name": "A", "components": [{"type": "MeshRenderer", "size": 1e999}]}]})",
                   "broken.json: at nodes[0].components[0].size: number overflow parsing '1e999'"},
        BrokenCase{R"({"nodes": [{"name": "A", "position": [1, 2, 1e39]}]})",
                   "broken.json: node 'A': number out of range"},
        BrokenCase{R"({"nodes": [{"name": 5}]})", "broken.json: node 'Node': expected a string"},
        BrokenCase{R"({"nodes": [{"name": "A", "components": [{"type": "Recorder", "label": ["x"]}]}]})",
                   "broken.json: node 'A', component 'Recorder', field 'label': expected a string"},
        BrokenCase{R"({"nodes": [{"name": "A",)",
                   "broken.json: at nodes[0]: not valid JSON: parse error at line 1, column 25: syntax error while "
                   "parsing object key - unexpected end of input; expected string literal"},
        BrokenCase{R"({"nodes": [{"name": "A", "position": [0, 1, 0], "position": [0, 2, 0]}]})",
                   "broken.json: at nodes[0].position: the key \"position\" is given twice in one object"},
        BrokenCase{R"({"nodes": [{"name": "A"}], "nodes": []})",
                   "broken.json: at nodes: the key \"nodes\" is given twice in one object"},
        BrokenCase{R"({"nodes": [{"name": "A", "components": [{"type": "Animator"}]}]})",
                   "broken.json: node 'A', component 'Animator', field 'controller': an animator needs a controller"},
        BrokenCase{R"({"nodes": [{"name": "A", "components": [{"type": "Animator", "controller": "{\"layers\": 3}"}]}]})",
                   "broken.json: node 'A', component 'Animator', field 'controller': inline animator controller: "
                   "'layers' must be a non-empty array"}));

TEST(SceneLoader, AnAnimatorWhoseControllerFileIsMissingFailsTheScene) {
  Engine engine;
  const auto error = SceneLoader::LoadText(
      R"({"nodes": [{"name": "Cart", "components": [{"type": "Animator", "controller": "anim/no-such.json"}]}]})", "s.json");
  ASSERT_TRUE(error.has_value());
  // The message joins two places: first the component and field in the scene, then the controller
  // file with its own fault.
  EXPECT_EQ(error->rfind("s.json: node 'Cart', component 'Animator', field 'controller': ", 0), 0u) << *error;
  EXPECT_NE(error->find("anim/no-such.json: cannot open the animator controller"), std::string::npos) << *error;
}

// Builds a chain of nodes, each the only child of the one before. Nested(2) gives {"nodes":
// [{"name": "N", "children": [{"name": "N", "children": []}]}]}. Every node adds two levels of
// JSON, an object and an array, to the two outer ones.
std::string Nested(int levels) {
  std::string open, close;
  for (int i = 0; i < levels; ++i) {
    open += R"({"name": "N", "children": [)";
    close += "]}";
  }
  return R"({"nodes": [)" + open + close + "]}";
}

// Deep trees are refused by name, before anything walks them recursively: 60 levels load,
// 8,000 do not (and do not overflow the stack), nor do 100,000 nested arrays.
TEST(SceneLoader, NestingPastTheBoundIsRefusedByName) {
  Engine engine;
  // 60 nodes make 2 + 2 * 60 = 122 levels of JSON, which is under both bounds: 64 levels of nodes
  // and 128 levels of text.
  EXPECT_EQ(SceneLoader::LoadText(Nested(60), "deep.json"), std::nullopt);
  engine.UnloadScene();
  // Passing parsed JSON goes around the bound on text, which 8,000 nodes would hit first, and so
  // reaches the bound on nodes.
  const auto nodes = SceneLoader::LoadJson(json::parse(Nested(8000), nullptr, true, false), "deep.json");
  ASSERT_TRUE(nodes.has_value());
  EXPECT_NE(nodes->find("field 'children': nodes nest deeper than 64 levels"), std::string::npos) << *nodes;
  // Only the start of the node path is checked, because the full one repeats "N" for every level
  // down to the bound.
  EXPECT_EQ(nodes->rfind("deep.json: node 'N/N/N/", 0), 0u) << *nodes;
  const auto text = SceneLoader::LoadText(Nested(8000), "deep.json");
  ASSERT_TRUE(text.has_value());
  EXPECT_NE(text->find("nesting deeper than 128 levels"), std::string::npos) << *text;
  // The brackets are left unclosed, but the depth is refused before the end of the text is
  // reached. The place in the message is shortened to the first three and last six indices.
  const auto arrays = SceneLoader::LoadText(R"({"nodes": )" + std::string(100000, '['), "arrays.json");
  ASSERT_TRUE(arrays.has_value());
  EXPECT_EQ(*arrays, "arrays.json: at nodes[0][0][0]...[0][0][0][0][0][0]: nesting deeper than 128 levels");
}

// An instance of a deep template inside a deep node would pass the bound too.
TEST(SceneLoader, AnInstanceThatWouldNestTooDeepIsRefused) {
  Engine engine;
  // T and its 40 nested children make 41 levels, and the instance sits below 40 parents. Each part
  // is within the bound of 64 by itself, but together they would reach 40 + 41 = 81. The text
  // stays under 128 levels, so the message has to come from placing the instance.
  std::string tpl = R"({"name": "T", "children": [)";
  std::string tail = "]}";
  for (int i = 0; i < 40; ++i) {
    tpl += R"({"name": "C", "children": [)";
    tail += "]}";
  }
  std::string where = R"({"instance": "@T"})";
  // Built from the inside out: each pass wraps what exists so far in one more parent.
  for (int i = 0; i < 40; ++i) where = R"({"name": "P", "children": [)" + where + "]}";
  const auto error = SceneLoader::LoadText(R"({"templates": [)" + tpl + tail + R"(], "nodes": [)" + where + "]}", "i.json");
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->find("field 'instance': '@T' here nests nodes deeper than 64 levels"), std::string::npos) << *error;
}

TEST(SceneLoader, OnlyRegularFilesAreRead) {
  const auto dir = test_files::FreshDir("scene-fifo");
  const std::string fifo = (dir / "scene.json").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  Engine engine;
  const auto error = SceneLoader::LoadFile(fifo);  // would block forever if it were opened
  ASSERT_TRUE(error.has_value());
  // A FIFO gets the same message as a missing file.
  EXPECT_NE(error->find("cannot open the scene file"), std::string::npos) << *error;
  std::filesystem::remove_all(dir);
}

// The list of scenes is read whole or not at all: each fault is named, and the list the game
// had stays as it was.
TEST(SceneManagerBuildList, AFaultyListIsNamedAndTheOldListKept) {
  Engine engine;
  SceneManager& scenes = SceneManager::Get();
  const auto dir = test_files::FreshDir("build-list");
  std::filesystem::create_directories(dir / "scenes");
  // LoadBuildSettings is given the outer folder and finds scenes/build.json in it. The temporary
  // stream closes at the end of the statement, so the text is on disk before the next load.
  const auto write = [&](const std::string& text) { std::ofstream(dir / "scenes" / "build.json") << text; };
  // Sets the list of two that every refusal below must leave in place. Neither scene file exists
  // here, so reading the list does not require the scenes themselves.
  write(R"(["a.json", "b.json"])");
  std::string error;
  ASSERT_TRUE(scenes.LoadBuildSettings(dir.string(), &error)) << error;
  const struct {
    const char* text;  // nullptr: no file
    const char* reason;
  } cases[] = {
      {R"(["a.json", 3])", "expected an array of scene file names"},
      {R"({"scenes": []})", "expected an array of scene file names"},
      {R"(["a.json")", "not valid JSON"},
      {nullptr, "cannot open the file"},
  };
  for (const auto& c : cases) {
    if (c.text) write(c.text);
    else std::filesystem::remove(dir / "scenes" / "build.json");
    // Cleared so that a message from the row before cannot satisfy the checks of this one.
    error.clear();
    EXPECT_FALSE(scenes.LoadBuildSettings(dir.string(), &error)) << (c.text ? c.text : "no file");
    EXPECT_EQ(error.rfind((dir / "scenes" / "build.json").string() + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    // A list read halfway would show here: keeping only the valid entry of the first row would
    // give a count of 1.
    EXPECT_EQ(scenes.SceneCount(), 2) << error;
  }
}

}  // namespace
