/*
 * Loads a small chart of states from form text and checks how a machine walks it, what it refuses,
 * and how the connectors between states are routed, stored and dragged. The fixture builds its own
 * form, logs entered states through OnChangeState, and Run rewinds the machine and returns that
 * log as one line. Handlers set by a test stay in place for its later runs, so the steps within a
 * test build on each other.
 */
#include "designer/statemachine/state_machine.h"

#include <gmock/gmock.h>

#include "designer/design_messages.h"
#include "designer/statemachine/states.h"
#include "platform/ui/streaming.h"
#include "support/windows.h"

namespace pelmora {
namespace {

/// start > a > ask; true: > out > in > pass > b > stop; false: > stop.
constexpr char kChart[] = R"(
object chart: TForm Width = 560 Height = 320
  object other: TStateMachine object stranger: TStateNode end end
  object machine: TStateMachine
    Align = alClient Visible = True Options = [soInteractive, soVerifyTransitions]
    object start: TStateStart Left = 20 Top = 20 Hint = '制单' DefaultTransition = a end
    object a: TStateNode Left = 160 Top = 30 NextState = ask end
    object ask: TStateBoolean Left = 160 Top = 130 Hint = '超额?' TrueState = out FalseState = stop
      Connectors = (0 0 0 5 4 0 9 9 9) end
    object out: TStateLink Left = 300 Top = 130 Destination = in end
    object in: TStateLink Left = 300 Top = 30 Destination = pass end
    object pass: TStateTransition Left = 420 Top = 30 FromState = in ToState = b end
    object b: TStateNode Left = 430 Top = 130 DefaultTransition = stop end
    object stop: TStateStop Left = 300 Top = 250 end
  end
end)";

// Gives the text of a thrown Exception, or an empty string when the work succeeds, so a refusal
// that fails to happen shows up as a mismatch. Other exception types pass through.
QString ErrorOf(const std::function<void()>& work) {
  try {
    work();
  } catch (const Exception& error) {
    return error.Message();
  }
  return {};
}

class StateMachine : public testing::Test {
 protected:
  StateMachine() {
    machine.OnChangeState = [this](TStateMachine*, TStateControl*, TStateControl* to) {
      // The name is read only while the machine is active. Tests also set a null state, which they
      // do with the machine stopped.
      if (machine.Active()) path << to->Name();
    };
  }

  static TForm& ShowChart() {
    // The text names the state classes, so they are registered before it is loaded. This happens
    // anew for each fixture.
    RegisterStateClasses();
    return ShowFormFrom(kChart);
  }
  template <class T = TStateNode>
  T& State(const QString& name) {
    return Find<T>(form, name);
  }
  /// The states that a run from the start asks for.
  QString Run() {
    // An error can leave the machine active after a run, so it is stopped before it is put back to
    // start. The log is cleared last, just before Execute, which reports start itself.
    machine.SetActive(false);
    machine.SetState(&State("start"));
    path.clear();
    machine.Execute();
    return path.join(u' ');
  }

  // Members are initialised in this order: machine and ask are looked up in form, so form has to
  // come first.
  TForm& form = ShowChart();
  TStateMachine& machine = Find<TStateMachine>(form, "machine");
  TStateBoolean& ask = State<TStateBoolean>("ask");
  QStringList path;
};

TEST_F(StateMachine, LeavesEachStateBeforeEnteringTheNext) {
  QStringList calls;
  for (const QString name : {"start", "a", "b"}) {
    // The name is captured by value because the handlers run after the loop variable is gone.
    State(name).OnEnterState = [&calls, name](TObject*) { calls << "+" + name; };
    State(name).OnExitState = [&calls, name](TObject*) { calls << "-" + name; };
  }
  State<TStateTransition>("pass").OnTransition = [&](TObject*) { calls << "pass"; };
  EXPECT_TRUE(State("start").GetActive()) << "the first node on a machine is its state";
  KeepPicture(form, "state_machine");

  EXPECT_EQ(Run(), "start a ask out in pass b stop");
  // Each exit is logged before the next entry, and pass reports between leaving a and entering b.
  // The states without handlers here, such as ask and the two links, leave no mark.
  EXPECT_EQ(calls.join(u' '), "+start -start +a -a pass +b -b");
  EXPECT_FALSE(machine.Active());
  EXPECT_EQ(machine.State()->Name(), "stop");

  // Single stepping does not cut Execute short: the same seven states are visited.
  machine.SetOptions({soSingleStep});
  EXPECT_EQ(Run(), "start a ask out in pass b stop");
  EXPECT_TRUE(machine.IsStopped());
}

TEST_F(StateMachine, HandlersChooseTheWay) {
  ask.OnEnterState = [](TStateBoolean*, bool& result) { result = false; };
  EXPECT_EQ(Run(), "start a ask stop");
  // The handler above still answers false, but without a FalseState the run takes the true side to
  // out.
  ask.SetFalseState(nullptr);
  EXPECT_EQ(Run(), "start a ask out in pass b stop") << "the default branch";
  // A ChangeState made inside the handler overrides both branches; the bool is left alone.
  ask.OnEnterState = [this](TStateBoolean*, bool&) { machine.ChangeState(&State("b")); };
  EXPECT_EQ(Run(), "start a ask b stop");
  State("a").OnEnterState = [this](TObject*) { machine.ChangeState(&State("b")); };
  EXPECT_EQ(Run(), "start a b stop");
  State("a").OnEnterState = [this](TObject*) { machine.Stop(); };
  EXPECT_EQ(Run(), "start a");
  EXPECT_FALSE(machine.Active());
  // The message enters b while a is still being handled. The log gets no b, only the stop that b
  // leads to.
  State("a").OnEnterState = [this](TObject*) { machine.Perform(kStateTransition, 0, &State("b")); };
  EXPECT_EQ(Run(), "start a stop") << "the message enters b, which goes on to stop";
}

TEST_F(StateMachine, AnErrorEndsTheRunUnlessItIsHandled) {
  const auto fail = [](TObject*) { throw Exception("坏了"); };
  State("a").OnEnterState = fail;
  // A failure in a state reached later is shown as a message and ends the run at that state, with
  // the machine still active. A failure in the first state, below, reaches the caller of Execute
  // instead.
  ExpectMessage("坏了");
  EXPECT_EQ(Run(), "start a");
  EXPECT_TRUE(machine.Active());

  State("start").OnEnterState = fail;
  EXPECT_EQ(ErrorOf([&] { Run(); }), "坏了");

  // Both handlers still throw. With OnException set, each failure is logged after the name of its
  // state, no message appears, and the run goes on to stop.
  machine.OnException = [this](TStateMachine*, TStateControl* node, const std::exception&) {
    path << "!" + node->Name();
  };
  EXPECT_EQ(Run(), "start !start a !a ask out in pass b stop");
}

TEST_F(StateMachine, RefusesWhatMakesNoSense) {
  auto& out = State<TStateLink>("out");
  // Builds a deferred attempt: the stopped machine is put on one state, activated, then asked to
  // change to the other, so the refusal comes from ChangeState.
  const auto go = [this](const char* from, const char* to) {
    return [=, this] {
      machine.SetState(&State<TStateControl>(from));
      machine.SetActive(true);
      machine.ChangeState(&State<TStateControl>(to));
    };
  };
  // The chart decides the first four cases: pass has FromState = in and ToState = b, so a fits
  // neither end, and links are entered from or left for another link. The double space in "from
  // to ask" is the empty name of a null state.
  const std::pair<std::function<void()>, const char*> cases[] = {
      {go("a", "pass"), "Invalid transition from a to pass:\rFromState does not match"},
      {go("pass", "a"), "Invalid transition from pass to a:\rToState does not match"},
      {go("a", "in"), "Invalid transition from a to in:\rDirection and previous state type is illegal"},
      {go("out", "a"), "Invalid transition from out to a:\rDirection and next state type is illegal"},
      {[&] { machine.SetState(nullptr), machine.SetActive(true), machine.ChangeState(&ask); },
       "Invalid transition from  to ask:\rnil State"},
      {[&] { machine.ChangeState(nullptr); }, "Invalid transition"},
      {[&] { machine.ChangeState(&ask); }, "Cannot execute transition in stopped state"},
      {[&] { machine.SetState(&State("stranger")); }, "Cannot change to state in other state machine"},
      {[&] { ask.SetFromState(&State("stranger")); }, "Cannot link to state in other state machine"},
      {[&] { out.SetDestination(&State("stranger")); }, "Cannot connect to node in other state machine"},
      {[&] { out.SetDestination(&out); }, "Cannot connect link to self"},
      {[&] { out.Connector(1).SetPeer(TStateConnector::End::kSource, &ask); }, "Cannot modify owner of connector"},
      {[&] { Create<TStateStop>(&form)->SetActive(true); }, "Orphan TStateStop"},
      {[&] { machine.SetState(nullptr), machine.Execute(); }, "No initial state specified"}};
  for (const auto& [work, message] : cases) {
    // An earlier case may have left the machine active. The case that expects "stopped state"
    // relies on this line, as it activates nothing itself.
    machine.SetActive(false);
    EXPECT_EQ(ErrorOf(work), message);
  }
}

TEST_F(StateMachine, LinksGoWithTheirStates) {
  // Assigning NextState in code warns and still sets DefaultTransition. The chart sets it on a as
  // well, and loading that shows no message.
  ExpectMessage("The NextState property is obsolete!\rUse DefaultTransition instead");
  State("b").SetNextState(&State("a"));
  EXPECT_EQ(State("b").DefaultTransition(), &State("a")) << "a form file sets it without a word";
  State("b").SetDefaultTransition(&State<TStateControl>("stop"));

  State("b").Free();
  // pass led to b, so with b freed its ToState is gone and the run ends there.
  EXPECT_EQ(Run(), "start a ask out in pass");
  machine.ClearState(TStateMachine::ClearMode::kKeepStarts);
  EXPECT_EQ(machine.ControlCount(), 1);
  EXPECT_EQ(machine.State(), nullptr);
  // The machine has no state after clearing, but Run sets start again. Its target a is gone, so
  // nothing follows.
  EXPECT_EQ(Run(), "start");
  machine.ClearState(TStateMachine::ClearMode::kAll);
  EXPECT_EQ(machine.ControlCount(), 0);
}

TEST_F(StateMachine, RoutesConnectors) {
  // With start at (100,100) and 60 by 40, a route leaves one pixel outside its box, as at x 161 or
  // y 141. The direct route divides 138 by 4 into steps of 34, giving 161, 195, 229, 263, and then
  // takes the exact end 299. The spTopLeft case marked "no room" has the same points as the first
  // spAuto case.
  const struct {
    QPoint place;
    TStatePath path;
    int offset;
    RoutePoints points;
  } cases[] = {{{300, 120}, spAuto, 0, {{{161, 120}, {231, 120}, {231, 130}, {231, 140}, {299, 140}}}},
               {{0, 120}, spAuto, 7, {{{99, 120}, {86, 120}, {86, 130}, {86, 140}, {61, 140}}}},
               {{120, 200}, spAuto, 0, {{{130, 141}, {130, 171}, {140, 171}, {150, 171}, {150, 199}}}},
               {{300, 200}, spTopLeft, 0, {{{130, 141}, {130, 180}, {130, 220}, {214, 220}, {299, 220}}}},
               {{300, 200}, spRightBottom, 0, {{{161, 120}, {245, 120}, {330, 120}, {330, 159}, {330, 199}}}},
               {{300, 120}, spTopLeft, 0, {{{161, 120}, {231, 120}, {231, 130}, {231, 140}, {299, 140}}}},  // no room
               {{300, 200}, spDirect, 0, {{{161, 120}, {195, 145}, {229, 170}, {263, 195}, {299, 220}}}}};
  State("start").SetBounds(100, 100, 60, 40);
  TStateConnector& connector = State("start").Connector(1);
  for (const auto& c : cases) {
    State("a").SetBoundsRect({c.place, QSize(60, 40)});
    // One connector serves all cases, so path and offset are both set each time, after the target
    // has moved.
    connector.SetPath(c.path);
    connector.SetOffset(c.offset);
    RoutePoints points;
    ASSERT_TRUE(connector.GetLines(points));
    EXPECT_TRUE(points == c.points) << "case " << &c - cases;
  }
}

TEST_F(StateMachine, KeepsRoutesInFormFilesUntilTheStateMoves) {
  // The chart lists nine numbers; the surplus 9 9 9 is dropped on loading. The fourth number is
  // the offset of Connector(1).
  EXPECT_THAT(ask.Connectors(), testing::ElementsAre(0, 0, 0, 5, 4, 0));
  EXPECT_TRUE(WriteComponent(ask).simplified().contains("Connectors = ( 0 0 0 5 4 0)"));
  State("a").SetLeft(150);
  EXPECT_EQ(ask.Connector(1).Offset(), 5);
  // Moving ask itself resets that offset to 0 but keeps the 4 beside it. Moving a, above, leaves
  // the routes of ask alone.
  ask.SetLeft(150);
  EXPECT_THAT(ask.Connectors(), testing::ElementsAre(0, 0, 0, 0, 4, 0));

  auto& link = State<TStateLink>("in");
  // A link stays square: setting either side sets the other.
  link.SetHeight(30);
  EXPECT_EQ(link.Width(), 30);
  link.SetWidth(50);
  EXPECT_EQ(link.Height(), 50);
}

TEST_F(StateMachine, ADesignerReroutesAConnectorByItsHandles) {
  machine.SetDesignState(true);
  State("start").SetBounds(10, 150, 60, 40);
  State("a").SetBounds(170, 250, 60, 40);
  machine.Repaint();
  TStateConnector& connector = State("start").Connector(1);

  // The route is (71,170) (121,170) (121,220) (121,270) (169,270).
  ClickAt(machine, {100, 171});
  EXPECT_TRUE(connector.Selected());
  DragMouse(machine, {121, 220}, {101, 230});
  // The middle leg moved from x 121 to 101, hence -20. The 10 pixels downward have no effect on a
  // vertical leg.
  EXPECT_EQ(connector.Offset(), -20);
  KeepPicture(form, "state_machine_designed");
  // The leg now stands at x 101, so this drag takes hold of the corner at (101,170), which changes
  // the path rather than the offset.
  DragMouse(machine, {101, 170}, {90, 260});
  EXPECT_EQ(connector.Path(), spTopLeft);

  // A hit test on an empty spot answers 0 and also drops the selection.
  EXPECT_EQ(machine.Perform(kDesignHitTest, {}, QPoint(540, 300)).Number(), 0);
  EXPECT_FALSE(connector.Selected());
}

}  // namespace
}  // namespace pelmora
