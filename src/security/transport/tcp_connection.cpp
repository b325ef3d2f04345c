#include "security/transport/tcp_connection.h"

#include <utility>

#include "security/base/error.h"

namespace tazmir {
namespace {

TCRVio& Required(const std::unique_ptr<TCRVio>& vio) {
  if (!vio) throw EVxError(TVxErrorCode::seInvalidInputArgs);
  return *vio;
}

}  // namespace

// What the transport calls. It outlives the connection when somebody else has saved it as their
// previous handler, and then only passes the notification on.
struct TVxTCPConnection::TLink {
  void operator()(TCRVio& sender) {
    const std::lock_guard lock(mutex);
    const IVxTCPConnection keep_alive = connection ? connection->weak_from_this().lock() : nullptr;
    try {
      if (connection) {
        if (const auto handler = connection->GetOnDisconnected()) handler(*connection);
      }
    } catch (...) {
      // The transport would drop it too, and the previous handler is still due.
    }
    if (previous) previous(sender);
  }

  std::recursive_mutex mutex;
  TVxTCPConnection* connection = nullptr;
  TVioEvent previous;
};

TVxTCPConnection::TVxTCPConnection() : TVxTCPConnection(std::make_unique<TCRVioTcp>()) {}

TVxTCPConnection::TVxTCPConnection(std::unique_ptr<TCRVio> vio) : TVxTCPConnection(Required(vio)) {
  owned_vio_ = std::move(vio);
}

TVxTCPConnection::TVxTCPConnection(TCRVio& vio) : vio_(vio), link_(std::make_shared<TLink>()) {
  link_->connection = this;
  link_->previous = vio.GetOnClose();
  on_close_ = [link = link_](TCRVio& sender) { (*link)(sender); };
  vio.SetOnClose(on_close_);
}

TVxTCPConnection::~TVxTCPConnection() {
  if (owned_vio_) {
    owned_vio_.reset();
  } else if (vio_.GetOnClose() == on_close_) {
    vio_.SetOnClose(link_->previous);
  }
  const std::lock_guard lock(link_->mutex);
  link_->connection = nullptr;
}

void TVxTCPConnection::Close() {
  const IVxTCPConnection keep_alive = weak_from_this().lock();
  vio_.Close();
}

TVxTCPConnection::TDisconnectedEvent TVxTCPConnection::GetOnDisconnected() const {
  const std::lock_guard lock(mutex_);
  return on_disconnected_;
}

void TVxTCPConnection::SetOnDisconnected(TDisconnectedEvent handler) {
  const std::lock_guard lock(mutex_);
  std::swap(on_disconnected_, handler);
}

TCRVioTcp& TVxTCPConnection::Tcp() const {
  if (auto* tcp = dynamic_cast<TCRVioTcp*>(&vio_)) return *tcp;
  throw EVxError(TVxErrorCode::seInvalidOperation);
}

}  // namespace tazmir
