// The event bus (the observer pattern): callbacks subscribed by event name, raised by name with
// up to five arguments, run at once in subscription order. Each name carries callbacks of one
// signature; mixing signatures is a programming error and throws EventBusError with the bus's
// fixed message, leaving the table as it was. The names are PathData's constants.
//
//   auto cb = EventListener::On<int>(PathData::Event_UpdateRepairNum, [this](int n) { ... });
//   EventListener::Dispatch(PathData::Event_UpdateRepairNum, 3);
//   EventListener::Off<int>(PathData::Event_UpdateRepairNum, cb);
//
// A callback is a value with an identity: copies of it are the same callback (so Off can find
// it), two callbacks made from the same lambda are not. A chain is replaced as a whole by On and
// Off, so a dispatch keeps the chain it started with: callbacks added or removed from inside a
// callback count from the next dispatch on. An exception thrown by a callback ends the dispatch.
// Costs: a dispatch copies nothing and calls each callback once; On and Off copy the chain.
// Main thread only; the table is shared by every scene and lives for the whole run.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "game/framework/EventBusError.h"

class EventListener {
  public:
    // A callback taking A... (zero to five arguments) and returning nothing.
    template <class... A>
    class Callback {
      public:
        Callback() = default;
        template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Callback> &&
                                                    std::is_invocable_v<F&, A...>>>
        Callback(F&& f)  // NOLINT: implicit, so a lambda can be passed where a callback is asked
            : fn_(std::make_shared<std::function<void(A...)>>(std::forward<F>(f))) {}
        void operator()(const A&... args) const {
            if (fn_ && *fn_) (*fn_)(args...);
        }
        explicit operator bool() const { return fn_ && *fn_; }
        bool operator==(const Callback& o) const { return fn_ == o.fn_; }

      private:
        std::shared_ptr<std::function<void(A...)>> fn_;
    };
    template <class... A>
    using EventCallBack = Callback<A...>;

    // Subscribes `callBack` under `eventType`; returns it so it can be removed later.
    template <class... A>
    static EventCallBack<A...> On(const std::string& eventType,
                                  std::type_identity_t<EventCallBack<A...>> callBack) {
        TryAddListen<A...>(eventType, callBack);
        Chain& chain = m_EventTable[eventType];
        auto next = std::make_shared<List<A...>>();
        if (auto* current = Typed<A...>(chain)) *next = *current;
        next->push_back(callBack);
        chain.type = typeid(EventCallBack<A...>);
        chain.typeName = TypeNameOf<A...>();
        chain.count = next->size();
        chain.callbacks = std::move(next);
        return callBack;
    }

    // Removes the last occurrence of `callBack` under `eventType`; drops the name once empty.
    template <class... A>
    static void Off(const std::string& eventType,
                    std::type_identity_t<EventCallBack<A...>> callBack) {
        TryRemoveListen<A...>(eventType, callBack);
        Chain& chain = m_EventTable[eventType];
        if (auto* current = Typed<A...>(chain)) {
            for (size_t i = current->size(); i-- > 0;) {
                if ((*current)[i] == callBack) {
                    auto next = std::make_shared<List<A...>>(*current);
                    next->erase(next->begin() + static_cast<long>(i));
                    chain.count = next->size();
                    chain.callbacks = std::move(next);
                    break;
                }
            }
        }
        OnListenRemove(eventType);
    }

    // Runs every callback under `eventType` with `args` (string literals travel as
    // std::string). A name nobody listens to is not an error.
    template <class... T>
    static void Dispatch(const std::string& eventType, const T&... args) {
        DispatchAs<Arg<T>...>(eventType, args...);
    }

    // Checks before adding: throws when the name holds callbacks of another type.
    template <class... A>
    static void TryAddListen(const std::string& eventType, const EventCallBack<A...>&) {
        Chain& chain = m_EventTable[eventType];
        if (chain.count != 0 && chain.type != typeid(EventCallBack<A...>)) {
            throw EventBusError("尝试为事件" + eventType +
                                "添加不同类型的委托，当前事件所对应的委托是" + chain.typeName +
                                "，要添加的委托是" + TypeNameOf<A...>());
        }
    }

    // Checks before removing: throws for an unknown name, an empty chain or another type.
    template <class... A>
    static void TryRemoveListen(const std::string& eventType, const EventCallBack<A...>&) {
        auto it = m_EventTable.find(eventType);
        if (it == m_EventTable.end()) {
            throw EventBusError("移除监听错误：没有事件码" + eventType);
        }
        if (it->second.count == 0) {
            throw EventBusError("移除监听错误：事件" + eventType + "没有对应的委托");
        }
        if (it->second.type != typeid(EventCallBack<A...>)) {
            throw EventBusError("移除监听错误：尝试为事件" + eventType +
                                "移除不同的类型的委托，当前委托类型为" + it->second.typeName +
                                "，要移除的对象为" + TypeNameOf<A...>());
        }
    }

    // Drops the entry of `eventType` when its chain is empty.
    static void OnListenRemove(const std::string& eventType);
    // Forgets every subscription.
    static void RemoveAll();
    // Callbacks under `eventType` (0 when the name has no entry).
    static size_t ListenerCount(const std::string& eventType);

    // "EventCallBack<int>", "EventCallBack<string, int>", "EventCallBack" for no arguments.
    template <class... A>
    static std::string TypeNameOf() {
        std::string name = "EventCallBack";
        if constexpr (sizeof...(A) > 0) {
            std::vector<std::string> parts{ArgName(typeid(A))...};
            name += "<";
            for (size_t i = 0; i < parts.size(); ++i) name += (i ? ", " : "") + parts[i];
            name += ">";
        }
        return name;
    }

  private:
    template <class... A>
    using List = std::vector<EventCallBack<A...>>;
    struct Chain {
        std::type_index type = typeid(void);
        std::string typeName;
        std::shared_ptr<const void> callbacks;  // a List<A...> of the chain's type
        size_t count = 0;
    };
    // String literals and char pointers are dispatched as std::string.
    template <class T>
    using Arg = std::conditional_t<std::is_same_v<std::decay_t<T>, const char*> ||
                                       std::is_same_v<std::decay_t<T>, char*>,
                                   std::string, std::decay_t<T>>;

    template <class... A>
    static const List<A...>* Typed(const Chain& chain) {
        if (!chain.callbacks || chain.type != typeid(EventCallBack<A...>)) return nullptr;
        return static_cast<const List<A...>*>(chain.callbacks.get());
    }

    template <class... A, class... T>
    static void DispatchAs(const std::string& eventType, const T&... args) {
        auto it = m_EventTable.find(eventType);
        if (it == m_EventTable.end()) return;
        if (it->second.type != typeid(EventCallBack<A...>)) {
            throw EventBusError("广播事件错误：事件" + eventType + "对应委托具有不同的类型");
        }
        // Keep the chain alive and unchanged while its callbacks run.
        std::shared_ptr<const void> keep = it->second.callbacks;
        if (!keep) return;
        const auto& list = *static_cast<const List<A...>*>(keep.get());
        for (const auto& cb : list) cb(static_cast<const A&>(A(args))...);
    }

    static std::string ArgName(const std::type_info& t);
    static std::map<std::string, Chain> m_EventTable;
};
