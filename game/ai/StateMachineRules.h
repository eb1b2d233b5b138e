// The rules shared by the two state machines of the AI (the student's and the hunter's): how a
// state's transition table and a machine's state list take, drop and refuse entries, and how a
// transition is performed. Both machines are the State pattern with one table per state; they
// differ only in their ids and their owner, so the rules live here once, as templates over the
// machine's types. Misuse writes its fixed message to the log and changes nothing; nothing here
// throws.
//
// A machine type `M` used with these rules has: `stateDic` (std::map<Id, std::unique_ptr<S>>),
// `currentStateID` (Id), `currentState` (S*), `retired` (std::vector<std::unique_ptr<S>>); a state
// type `S` has `StateID()`, `transitionStateDic` (std::map<Trans, Id>), `GetOutputState(Trans)`,
// `DoBeforeEnter()` and `DoAfterLeave()`. Ids and transitions are enums with a ToString and a
// `NullState` / `NullTransition` member.
//
// Include this only in the machines' own source files.
#pragma once

#include <map>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"

namespace fsmrules {

template <class Trans, class Id>
void AddTransition(std::map<Trans, Id>& table, Trans trans, Id id) {
    if (trans == Trans::NullTransition) {
        LOG_ERROR("不允许NullTransition");
        return;
    }
    if (id == Id::NullState) {
        LOG_ERROR("不允许NullStateID");
        return;
    }
    if (table.count(trans)) {
        LOG_ERROR("添加转换条件的时候{}已经存在于transitionStateDic中", ToString(trans));
        return;
    }
    table.emplace(trans, id);
}

template <class Trans, class Id>
void DeleteTransition(std::map<Trans, Id>& table, Trans trans) {
    if (trans == Trans::NullTransition) {
        LOG_ERROR("不允许NullTransition");
        return;
    }
    if (table.erase(trans) == 0) {
        LOG_ERROR("删除转换条件的时候{}不存在于transitionStateDic中", ToString(trans));
    }
}

template <class Trans, class Id>
Id GetOutputState(const std::map<Trans, Id>& table, Trans trans) {
    auto it = table.find(trans);
    return it == table.end() ? Id::NullState : it->second;
}

// The first state ever added is current at once, without its entry action.
template <class M, class S>
void AddState(M& fsm, std::unique_ptr<S> state) {
    if (!state) {
        LOG_ERROR("FSMState不能为空");
        return;
    }
    if (!fsm.currentState) {
        fsm.currentState = state.get();
        fsm.currentStateID = state->StateID();
    }
    if (fsm.stateDic.count(state->StateID())) {
        LOG_ERROR("状态{}已经存在，无法重复添加", ToString(state->StateID()));
        return;
    }
    const auto id = state->StateID();
    fsm.stateDic.emplace(id, std::move(state));
}

// A deleted state that is still current stays current (and alive) until the machine leaves it;
// its object is kept aside so that nothing ever points at a freed state.
template <class M, class Id>
void DeleteState(M& fsm, Id id) {
    if (id == Id::NullState) {
        LOG_ERROR("无法删除空状态");
        return;
    }
    auto it = fsm.stateDic.find(id);
    if (it == fsm.stateDic.end()) {
        LOG_ERROR("无法删除不存在的状态");
        return;
    }
    fsm.retired.push_back(std::move(it->second));
    fsm.stateDic.erase(it);
}

// Leaves the current state and enters the one `transition` leads to. True when performed; the
// caller then writes its owner's copy of the id (after the new state's entry action, so that
// the entry action still sees the old id there). `actor` names the owner in the trace.
template <class M, class Trans>
bool PerformTransition(M& fsm, Trans transition, std::string_view actor) {
    if (transition == Trans::NullTransition) {
        LOG_ERROR("无法执行空的转换条件");
        return false;
    }
    if (!fsm.currentState) return false;
    const auto id = fsm.currentState->GetOutputState(transition);
    if (id == decltype(id)::NullState) {
        LOG_WARN("当前状态{}无法根据转换条件{}发生转换", ToString(fsm.currentStateID),
                 ToString(transition));
        return false;
    }
    auto it = fsm.stateDic.find(id);
    if (it == fsm.stateDic.end()) {
        LOG_ERROR("在状态机里面不存在状态{},无法进行状态转换", ToString(id));
        return false;
    }
    const auto from = fsm.currentStateID;
    fsm.currentState->DoAfterLeave();
    fsm.currentState = it->second.get();
    fsm.currentStateID = fsm.currentState->StateID();
    if (from != fsm.currentStateID) {
        eng::Trace::Emit("ai_state")
            .Str("actor", actor)
            .Str("from", ToString(from))
            .Str("to", ToString(fsm.currentStateID));
    }
    fsm.currentState->DoBeforeEnter();
    return true;
}

}  // namespace fsmrules
