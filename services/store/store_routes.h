#pragma once

namespace httplib {
class Server;
}

namespace services {

class StoreService;

/// The store over HTTP, JSON in and out, under /store/v1:
///   GET  health                                   {"store":"quillfire"}
///   POST initialise {install, products:[id...]}   {products:[{id,title,price}], pending:[purchase...]}
///   POST purchases  {install, product}            purchase (awaiting the buyer's confirmation)
///   POST approve    {install, transaction, card}  purchase (pending; card "declined" is refused)
///   POST cancel     {install, transaction}        purchase (cancelled)
///   POST complete   {install, transaction}        purchase (completed)
///   GET  purchases?install=ID                     {purchases:[purchase...]}
/// A purchase is {transaction, product, state}. A refusal is {"error":{"name","message"}} with
/// the error's status; a body that is not such JSON is InvalidRequest (400).
void AddStoreRoutes(httplib::Server& server, StoreService& store);

}  // namespace services
