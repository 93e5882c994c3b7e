<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR" sourcelanguage="en">
<context>
    <name>Accessibility</name>
    <message>
        <source>%1 (%2)</source>
        <extracomment>A button&apos;s tooltip: %1 is its name, %2 its keys, e.g. &quot;Exit (Ctrl+Q)&quot;.</extracomment>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Lists</source>
        <translation>Listas</translation>
    </message>
    <message>
        <source>List text</source>
        <translation>Texto da lista</translation>
    </message>
    <message>
        <source>Help</source>
        <extracomment>The help button, a picture of a question mark.</extracomment>
        <translation>Ajuda</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Sair</translation>
    </message>
    <message>
        <source>Number of tasks</source>
        <translation>Número de tarefas</translation>
    </message>
    <message>
        <source>Date and time</source>
        <translation>Data e hora</translation>
    </message>
    <message>
        <source>Help page</source>
        <translation>Página de ajuda</translation>
    </message>
    <message>
        <source>Maker&apos;s web site</source>
        <translation>Site do fabricante</translation>
    </message>
    <message>
        <source>Decoration</source>
        <translation>Decoração</translation>
    </message>
    <message>
        <source>A&amp;bout</source>
        <extracomment>The about button, a picture of the maker&apos;s signature; the letter after &amp; is its key.</extracomment>
        <translation>So&amp;bre</translation>
    </message>
    <message>
        <source>C&amp;lear</source>
        <extracomment>The button that clears the whole list, a picture of a toilet; the letter after &amp; is its key.</extracomment>
        <translation>&amp;Limpar</translation>
    </message>
    <message>
        <source>Remove the selected text</source>
        <extracomment>The spoken name of the button captioned &quot;Del&quot;. pt_BR: Remover o texto selecionado</extracomment>
        <translation>Remover o texto selecionado</translation>
    </message>
    <message>
        <source>Switch to Portuguese</source>
        <extracomment>The spoken name of the language button: the language a press switches to. pt_BR: Mudar para o inglês</extracomment>
        <translation>Mudar para o inglês</translation>
    </message>
    <message>
        <source>What happened to the list</source>
        <extracomment>pt_BR: O que aconteceu com a lista</extracomment>
        <translation>O que aconteceu com a lista</translation>
    </message>
</context>
<context>
    <name>Announcer</name>
    <message>
        <source>%1 added, 1 task</source>
        <extracomment>Said to screen readers after Add: the item, and that the list has one task now. pt_BR: %1 adicionado, 1 tarefa</extracomment>
        <translation>%1 adicionado, 1 tarefa</translation>
    </message>
    <message>
        <source>%1 added, %2 tasks</source>
        <extracomment>Said to screen readers after Add: the item and how many tasks the list has now. pt_BR: %1 adicionado, %2 tarefas</extracomment>
        <translation>%1 adicionado, %2 tarefas</translation>
    </message>
    <message>
        <source>Help page; F1 or Escape goes back to the list</source>
        <extracomment>Said to screen readers as the help page covers the list. pt_BR: Página de ajuda; F1 ou Esc volta para a lista</extracomment>
        <translation>Página de ajuda; F1 ou Esc volta para a lista</translation>
    </message>
    <message>
        <source>Help page closed</source>
        <extracomment>Said to screen readers as the help page goes and the list shows again. pt_BR: Página de ajuda fechada</extracomment>
        <translation>Página de ajuda fechada</translation>
    </message>
    <message>
        <source>Empty item</source>
        <extracomment>Said to screen readers in place of an item added with no text. pt_BR: Item vazio</extracomment>
        <translation>Item vazio</translation>
    </message>
</context>
<context>
    <name>Catalogue</name>
    <message>
        <source>%1 of %2</source>
        <extracomment>An entry&apos;s place in the catalogue, e.g. &quot;3 of 12&quot;. pt_BR: %1 de %2</extracomment>
        <translation>%1 de %2</translation>
    </message>
    <message>
        <source>1 task</source>
        <extracomment>The counter as a screen reader reads it. pt_BR: 1 tarefa</extracomment>
        <translation>1 tarefa</translation>
    </message>
    <message>
        <source>%1 tasks</source>
        <extracomment>The counter as a screen reader reads it. pt_BR: %1 tarefas</extracomment>
        <translation>%1 tarefas</translation>
    </message>
</context>
<context>
    <name>CatalogueMenu</name>
    <message>
        <source>(empty)</source>
        <extracomment>pt_BR: (vazia)</extracomment>
        <translation>(vazia)</translation>
    </message>
    <message>
        <source>Earlier versions…</source>
        <extracomment>pt_BR: Versões anteriores…</extracomment>
        <translation>Versões anteriores…</translation>
    </message>
    <message>
        <source>Merge into %1</source>
        <extracomment>pt_BR: Juntar a %1</extracomment>
        <translation>Juntar a %1</translation>
    </message>
    <message>
        <source>No earlier version of the list &quot;%1&quot; is kept.</source>
        <extracomment>pt_BR: Nenhuma versão anterior da lista &quot;%1&quot; foi guardada.</extracomment>
        <translation>Nenhuma versão anterior da lista &quot;%1&quot; foi guardada.</translation>
    </message>
    <message>
        <source>Earlier versions</source>
        <extracomment>pt_BR: Versões anteriores</extracomment>
        <translation>Versões anteriores</translation>
    </message>
    <message>
        <source>Earlier versions of the list &quot;%1&quot;, the newest first. The one chosen goes into the window; Ctrl+Z undoes it.</source>
        <extracomment>pt_BR: Versões anteriores da lista &quot;%1&quot;, a mais nova primeiro. A escolhida vai para a janela; Ctrl+Z a desfaz.</extracomment>
        <translation>Versões anteriores da lista &quot;%1&quot;, a mais nova primeiro. A escolhida vai para a janela; Ctrl+Z a desfaz.</translation>
    </message>
    <message>
        <source>That version can no longer be read.</source>
        <extracomment>pt_BR: Essa versão não pode mais ser lida.</extracomment>
        <translation>Essa versão não pode mais ser lida.</translation>
    </message>
</context>
<context>
    <name>ConflictMerger</name>
    <message>
        <source>&quot;%1&quot; is a sync tool&apos;s conflict copy of the list &quot;%2&quot;, with no earlier version to merge them over: it stays a list of its own, and its menu offers to merge it.</source>
        <extracomment>pt_BR: &quot;%1&quot; é uma cópia de conflito da lista &quot;%2&quot; feita por uma ferramenta de sincronização, sem versão anterior sobre a qual juntá-las: fica como uma lista à parte, e o menu dela oferece juntá-la.</extracomment>
        <translation>&quot;%1&quot; é uma cópia de conflito da lista &quot;%2&quot; feita por uma ferramenta de sincronização, sem versão anterior sobre a qual juntá-las: fica como uma lista à parte, e o menu dela oferece juntá-la.</translation>
    </message>
    <message>
        <source>The conflict copy &quot;%1&quot; could not be merged into the list &quot;%2&quot;: %3</source>
        <extracomment>pt_BR: A cópia de conflito &quot;%1&quot; não pôde ser juntada à lista &quot;%2&quot;: %3</extracomment>
        <translation>A cópia de conflito &quot;%1&quot; não pôde ser juntada à lista &quot;%2&quot;: %3</translation>
    </message>
    <message>
        <source>The conflict copy &quot;%1&quot; was merged into the list &quot;%2&quot;, but it changed since and stays a list of its own.</source>
        <extracomment>pt_BR: A cópia de conflito &quot;%1&quot; foi juntada à lista &quot;%2&quot;, mas mudou desde então e continua como uma lista à parte.</extracomment>
        <translation>A cópia de conflito &quot;%1&quot; foi juntada à lista &quot;%2&quot;, mas mudou desde então e continua como uma lista à parte.</translation>
    </message>
    <message>
        <source>The conflict copy &quot;%1&quot; was merged into the list &quot;%2&quot;, but it could not be moved to the trash (%3).</source>
        <extracomment>pt_BR: A cópia de conflito &quot;%1&quot; foi juntada à lista &quot;%2&quot;, mas não pôde ir para a lixeira (%3).</extracomment>
        <translation>A cópia de conflito &quot;%1&quot; foi juntada à lista &quot;%2&quot;, mas não pôde ir para a lixeira (%3).</translation>
    </message>
    <message>
        <source>The conflict copy &quot;%1&quot; was merged into this list and moved to the trash. Ctrl+Z undoes the merge.</source>
        <extracomment>pt_BR: A cópia de conflito &quot;%1&quot; foi juntada a esta lista e levada para a lixeira. Ctrl+Z desfaz a junção.</extracomment>
        <translation>A cópia de conflito &quot;%1&quot; foi juntada a esta lista e levada para a lixeira. Ctrl+Z desfaz a junção.</translation>
    </message>
    <message>
        <source>The conflict copy &quot;%1&quot; was merged into the list &quot;%2&quot; and moved to the trash.</source>
        <extracomment>pt_BR: A cópia de conflito &quot;%1&quot; foi juntada à lista &quot;%2&quot; e levada para a lixeira.</extracomment>
        <translation>A cópia de conflito &quot;%1&quot; foi juntada à lista &quot;%2&quot; e levada para a lixeira.</translation>
    </message>
    <message>
        <source>The list &quot;%1&quot; cannot be read or written now.</source>
        <extracomment>pt_BR: A lista &quot;%1&quot; não pode ser lida ou gravada agora.</extracomment>
        <translation>A lista &quot;%1&quot; não pode ser lida ou gravada agora.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is named as a conflict copy of the list &quot;%2&quot;, but one of the two belongs to another user: it is not merged on its own and stays a list of its own; its menu offers to merge it.</source>
        <extracomment>pt_BR: &quot;%1&quot; tem o nome de uma cópia de conflito da lista &quot;%2&quot;, mas uma das duas pertence a outro usuário: não é juntada sozinha e fica como uma lista à parte; o menu dela oferece juntá-la.</extracomment>
        <translation>&quot;%1&quot; tem o nome de uma cópia de conflito da lista &quot;%2&quot;, mas uma das duas pertence a outro usuário: não é juntada sozinha e fica como uma lista à parte; o menu dela oferece juntá-la.</translation>
    </message>
    <message>
        <source>Merging the conflict copy &quot;%1&quot; would remove more of the list &quot;%2&quot; than it keeps: it is not merged on its own and stays a list of its own; its menu offers to merge it.</source>
        <extracomment>pt_BR: Juntar a cópia de conflito &quot;%1&quot; tiraria da lista &quot;%2&quot; mais do que deixaria: ela não é juntada sozinha e fica como uma lista à parte; o menu dela oferece juntá-la.</extracomment>
        <translation>Juntar a cópia de conflito &quot;%1&quot; tiraria da lista &quot;%2&quot; mais do que deixaria: ela não é juntada sozinha e fica como uma lista à parte; o menu dela oferece juntá-la.</translation>
    </message>
    <message>
        <source>The conflict copy &quot;%1&quot; is many times the size of the list &quot;%2&quot;: it is not merged on its own and stays a list of its own; its menu offers to merge it.</source>
        <extracomment>pt_BR: A cópia de conflito &quot;%1&quot; é muitas vezes maior que a lista &quot;%2&quot;: não é juntada sozinha e fica como uma lista à parte; o menu dela oferece juntá-la.</extracomment>
        <translation>A cópia de conflito &quot;%1&quot; é muitas vezes maior que a lista &quot;%2&quot;: não é juntada sozinha e fica como uma lista à parte; o menu dela oferece juntá-la.</translation>
    </message>
    <message>
        <source>The conflict copy &quot;%1&quot; was merged into the list &quot;%2&quot;; it belongs to another user and stays where it is.</source>
        <extracomment>pt_BR: A cópia de conflito &quot;%1&quot; foi juntada à lista &quot;%2&quot;; ela pertence a outro usuário e fica onde está.</extracomment>
        <translation>A cópia de conflito &quot;%1&quot; foi juntada à lista &quot;%2&quot;; ela pertence a outro usuário e fica onde está.</translation>
    </message>
</context>
<context>
    <name>DoneItems</name>
    <message>
        <source>D&amp;one</source>
        <extracomment>Marks the selected items done, or open again. pt_BR: Feit&amp;o</extracomment>
        <translation>Feit&amp;o</translation>
    </message>
    <message>
        <source>&amp;Hide done items</source>
        <extracomment>pt_BR: Oc&amp;ultar itens feitos</extracomment>
        <translation>Oc&amp;ultar itens feitos</translation>
    </message>
    <message>
        <source>Re&amp;move done items</source>
        <extracomment>pt_BR: Re&amp;mover itens feitos</extracomment>
        <translation>Re&amp;mover itens feitos</translation>
    </message>
    <message>
        <source>Done items hidden: %1</source>
        <extracomment>pt_BR: Itens feitos ocultos: %1</extracomment>
        <translation>Itens feitos ocultos: %1</translation>
    </message>
</context>
<context>
    <name>Finder</name>
    <message>
        <source>Find in the list:</source>
        <extracomment>pt_BR: Procurar na lista:</extracomment>
        <translation>Procurar na lista:</translation>
    </message>
    <message>
        <source>&quot;%1&quot; not found.</source>
        <extracomment>pt_BR: &quot;%1&quot; não foi encontrado.</extracomment>
        <translation>&quot;%1&quot; não foi encontrado.</translation>
    </message>
    <message>
        <source>Found again from the start.</source>
        <extracomment>pt_BR: Encontrado de novo a partir do início.</extracomment>
        <translation>Encontrado de novo a partir do início.</translation>
    </message>
    <message>
        <source>Found again from the end.</source>
        <extracomment>pt_BR: Encontrado de novo a partir do fim.</extracomment>
        <translation>Encontrado de novo a partir do fim.</translation>
    </message>
</context>
<context>
    <name>FolderFinder</name>
    <message>
        <source>Find in every list:</source>
        <extracomment>pt_BR: Procurar em todas as listas:</extracomment>
        <translation>Procurar em todas as listas:</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is in no list.</source>
        <extracomment>pt_BR: &quot;%1&quot; não está em nenhuma lista.</extracomment>
        <translation>&quot;%1&quot; não está em nenhuma lista.</translation>
    </message>
    <message>
        <source>Find in every list</source>
        <extracomment>pt_BR: Procurar em todas as listas</extracomment>
        <translation>Procurar em todas as listas</translation>
    </message>
    <message>
        <source>Found in:</source>
        <extracomment>pt_BR: Encontrado em:</extracomment>
        <translation>Encontrado em:</translation>
    </message>
</context>
<context>
    <name>Form1</name>
    <message>
        <source>The trash could not take the list &quot;%1&quot; (%2). It is kept in %3.</source>
        <extracomment>pt_BR: A lixeira não pôde receber a lista &quot;%1&quot; (%2). Ela foi guardada em %3.</extracomment>
        <translation>A lixeira não pôde receber a lista &quot;%1&quot; (%2). Ela foi guardada em %3.</translation>
    </message>
    <message>
        <source>Lists folder…</source>
        <extracomment>pt_BR: Pasta das listas…</extracomment>
        <translation>Pasta das listas…</translation>
    </message>
    <message>
        <source>The lists cannot be kept in the folder &quot;%1&quot; (%2). Nothing typed can be saved until another folder is chosen with a right-click on the lists.</source>
        <extracomment>pt_BR: As listas não podem ser guardadas na pasta &quot;%1&quot; (%2). Nada do que for digitado poderá ser salvo até que outra pasta seja escolhida com um clique direito nas listas.</extracomment>
        <translation>As listas não podem ser guardadas na pasta &quot;%1&quot; (%2). Nada do que for digitado poderá ser salvo até que outra pasta seja escolhida com um clique direito nas listas.</translation>
    </message>
    <message>
        <source>Choose the folder of the lists</source>
        <extracomment>pt_BR: Escolha a pasta das listas</extracomment>
        <translation>Escolha a pasta das listas</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; cannot hold lists (%2).</source>
        <extracomment>pt_BR: A pasta &quot;%1&quot; não pode guardar listas (%2).</extracomment>
        <translation>A pasta &quot;%1&quot; não pode guardar listas (%2).</translation>
    </message>
    <message>
        <source>Another program changed the list &quot;%1&quot; while you were changing it too, and its version could not be kept as a list of its own (%2). Your changes are not written over it until it can be.</source>
        <extracomment>pt_BR: Outro programa alterou a lista &quot;%1&quot; enquanto você também a alterava, e a versão dele não pôde ser guardada como uma lista à parte (%2). Suas alterações não serão gravadas sobre ela enquanto isso não for possível.</extracomment>
        <translation>Outro programa alterou a lista &quot;%1&quot; enquanto você também a alterava, e a versão dele não pôde ser guardada como uma lista à parte (%2). Suas alterações não serão gravadas sobre ela enquanto isso não for possível.</translation>
    </message>
    <message>
        <source>Another program deleted the list &quot;%1&quot; while it held your changes. It was written again, with your changes.</source>
        <extracomment>pt_BR: Outro programa apagou a lista &quot;%1&quot; enquanto ela tinha alterações suas. Ela foi gravada de novo, com as suas alterações.</extracomment>
        <translation>Outro programa apagou a lista &quot;%1&quot; enquanto ela tinha alterações suas. Ela foi gravada de novo, com as suas alterações.</translation>
    </message>
    <message>
        <source>%1 is a file system of the kernel&apos;s, not of files</source>
        <extracomment>pt_BR: %1 é um sistema de arquivos do kernel, não de arquivos</extracomment>
        <translation>%1 é um sistema de arquivos do kernel, não de arquivos</translation>
    </message>
    <message>
        <source>The lists folder chosen before, &quot;%1&quot;, cannot be used now (%2). The lists of this run are in &quot;%3&quot;; the choice stays for the next start.</source>
        <extracomment>pt_BR: A pasta das listas escolhida antes, &quot;%1&quot;, não pode ser usada agora (%2). Desta vez as listas estão em &quot;%3&quot;; a escolha continua guardada para a próxima vez.</extracomment>
        <translation>A pasta das listas escolhida antes, &quot;%1&quot;, não pode ser usada agora (%2). Desta vez as listas estão em &quot;%3&quot;; a escolha continua guardada para a próxima vez.</translation>
    </message>
    <message>
        <source>Another program changed the list &quot;%1&quot; in a way that cannot be merged with your changes (%2). Your version stays as the list; the other one is kept as the list &quot;%3&quot;.</source>
        <extracomment>pt_BR: Outro programa alterou a lista &quot;%1&quot; de um jeito que não se junta às suas alterações (%2). A sua versão continua sendo a lista; a outra foi guardada como a lista &quot;%3&quot;.</extracomment>
        <translation>Outro programa alterou a lista &quot;%1&quot; de um jeito que não se junta às suas alterações (%2). A sua versão continua sendo a lista; a outra foi guardada como a lista &quot;%3&quot;.</translation>
    </message>
    <message>
        <source>it became a link</source>
        <extracomment>pt_BR: ela virou um atalho</extracomment>
        <translation>ela virou um atalho</translation>
    </message>
    <message>
        <source>it holds NUL characters now</source>
        <extracomment>pt_BR: ela agora contém caracteres NUL</extracomment>
        <translation>ela agora contém caracteres NUL</translation>
    </message>
    <message>
        <source>its encoding changed</source>
        <extracomment>pt_BR: a codificação dela mudou</extracomment>
        <translation>a codificação dela mudou</translation>
    </message>
    <message>
        <source>Another program changed the list &quot;%1&quot; while you were changing it too: both changes are in the list now. Ctrl+Z undoes the merge.</source>
        <extracomment>pt_BR: Outro programa alterou a lista &quot;%1&quot; enquanto você também a alterava: as alterações dos dois estão na lista agora. Ctrl+Z desfaz a junção.</extracomment>
        <translation>Outro programa alterou a lista &quot;%1&quot; enquanto você também a alterava: as alterações dos dois estão na lista agora. Ctrl+Z desfaz a junção.</translation>
    </message>
    <message>
        <source>Another program changed the list &quot;%1&quot; while you were changing it too: both changes are in the list now, and where both changed the same items both versions are kept, yours first. Ctrl+Z undoes the merge.</source>
        <extracomment>pt_BR: Outro programa alterou a lista &quot;%1&quot; enquanto você também a alterava: as alterações dos dois estão na lista agora, e onde os dois mudaram os mesmos itens ficaram as duas versões, a sua primeiro. Ctrl+Z desfaz a junção.</extracomment>
        <translation>Outro programa alterou a lista &quot;%1&quot; enquanto você também a alterava: as alterações dos dois estão na lista agora, e onde os dois mudaram os mesmos itens ficaram as duas versões, a sua primeiro. Ctrl+Z desfaz a junção.</translation>
    </message>
    <message>
        <source>Rename…</source>
        <extracomment>pt_BR: Renomear…</extracomment>
        <translation>Renomear…</translation>
    </message>
    <message>
        <source>The default list cannot be renamed.</source>
        <extracomment>pt_BR: A lista padrão não pode ser renomeada.</extracomment>
        <translation>A lista padrão não pode ser renomeada.</translation>
    </message>
    <message>
        <source>The new name of the list &quot;%1&quot;. Names of fewer than 3 characters or matching an existing list will not be accepted.</source>
        <extracomment>pt_BR: Novo nome da lista &quot;%1&quot;. Nomes com menos de 3 caracteres ou iguais ao de uma lista existente não serão aceitos.</extracomment>
        <translation>Novo nome da lista &quot;%1&quot;. Nomes com menos de 3 caracteres ou iguais ao de uma lista existente não serão aceitos.</translation>
    </message>
    <message>
        <source>The list &quot;%1&quot; could not be renamed: %2.</source>
        <extracomment>pt_BR: A lista &quot;%1&quot; não pôde ser renomeada: %2.</extracomment>
        <translation>A lista &quot;%1&quot; não pôde ser renomeada: %2.</translation>
    </message>
    <message>
        <source>The list &quot;%1&quot; could not be written (%2): the trash holds it as it was on disk, and what the window showed is among its earlier versions.</source>
        <extracomment>pt_BR: A lista &quot;%1&quot; não pôde ser gravada (%2): a lixeira a guarda como estava no disco, e o que a janela mostrava está entre as suas versões anteriores.</extracomment>
        <translation>A lista &quot;%1&quot; não pôde ser gravada (%2): a lixeira a guarda como estava no disco, e o que a janela mostrava está entre as suas versões anteriores.</translation>
    </message>
    <message>
        <source>The line you were editing changed in another program: the edit ended, and the box holds what it held before.</source>
        <extracomment>pt_BR: A linha que você editava mudou em outro programa: a edição terminou, e a caixa tem de novo o que tinha antes.</extracomment>
        <translation>A linha que você editava mudou em outro programa: a edição terminou, e a caixa tem de novo o que tinha antes.</translation>
    </message>
</context>
<context>
    <name>Help</name>
    <message>
        <source>GENERAL PROCEDURES</source>
        <translation>PROCEDIMENTOS GERAIS</translation>
    </message>
    <message>
        <source>Digit the work, reminder or anotation in box &apos;New item&apos;, after click in &apos;Add&apos; or simply press Enter. If you want to add a blank line then press &apos;Enter&apos;.   For remove an invalid item, use the mouse to select ( you can select many itens in same time or passages ) and click in &apos;Del&apos;. Those itens are removed immediately. If you want to clear completely the list, click in sanitary icon. If you want to print your list click in &quot;Print&quot;. For recover the saved list eliminating any changes click in &apos;Recover&apos;.</source>
        <extracomment>The three blanks after &apos;Enter&apos;. belong to the text.</extracomment>
        <translation>Digite a tarefa, lembrete ou anotação na caixa &quot;Novo item&quot;, clique em &apos;Adiciona&apos; ou apenas tecle Enter. Se quiser adicionar uma linha em branco apenas tecle enter.  Para remover um item já atendido, selecione-o por meio do mouse ( podem ser selecionados vários ítens ao mesmo tempo ou trechos de ítens ) e clique em &apos;remove&apos; ou tecle &quot;Delete&quot;. Os ítens serão removidos da lista. Se você quiser limpar a lista completa clique no ícone de sanitário. Se você quiser imprimír sua lista acione &quot;Imprimir&quot;. Para recuperar a lista gravada eliminando qualquer alteração feita clique em &apos;recuperar&apos;.</translation>
    </message>
    <message>
        <source>To create new lists click in &quot;New List&quot; and type the name of the list. You can select a list clicking over the name. To remove a list select it and press &quot;Delete&quot;.</source>
        <translation>Para criar uma nova lista clique em &quot;Nova lista&quot; e digite o nome que ela terá. Para selecionar uma lista clique sobre as disponíveis. Pagar apagar uma lista, selecione-a e tecle &quot;Delete&quot;.</translation>
    </message>
    <message>
        <source>Adds the item typed, or puts back the line edited</source>
        <extracomment>pt_BR: Acrescenta o item digitado, ou devolve a linha editada</extracomment>
        <translation>Acrescenta o item digitado, ou devolve a linha editada</translation>
    </message>
    <message>
        <source>Removes the selected text</source>
        <extracomment>pt_BR: Remove o texto selecionado</extracomment>
        <translation>Remove o texto selecionado</translation>
    </message>
    <message>
        <source>Undoes, redoes the last change</source>
        <extracomment>pt_BR: Desfaz, refaz a última mudança</extracomment>
        <translation>Desfaz, refaz a última mudança</translation>
    </message>
    <message>
        <source>Moves the lines one up, one down</source>
        <extracomment>pt_BR: Move as linhas uma para cima, para baixo</extracomment>
        <translation>Move as linhas uma para cima, para baixo</translation>
    </message>
    <message>
        <source>Edits the line (on the catalogue, renames the list)</source>
        <extracomment>pt_BR: Edita a linha (no catálogo, renomeia a lista)</extracomment>
        <translation>Edita a linha (no catálogo, renomeia a lista)</translation>
    </message>
    <message>
        <source>Marks the item done</source>
        <extracomment>pt_BR: Marca o item como feito</extracomment>
        <translation>Marca o item como feito</translation>
    </message>
    <message>
        <source>Moves the lines to another list</source>
        <extracomment>pt_BR: Move as linhas para outra lista</extracomment>
        <translation>Move as linhas para outra lista</translation>
    </message>
    <message>
        <source>Finds in the list</source>
        <extracomment>pt_BR: Procura na lista</extracomment>
        <translation>Procura na lista</translation>
    </message>
    <message>
        <source>Finds the next, the previous</source>
        <extracomment>pt_BR: Procura o próximo, o anterior</extracomment>
        <translation>Procura o próximo, o anterior</translation>
    </message>
    <message>
        <source>Finds in every list</source>
        <extracomment>pt_BR: Procura em todas as listas</extracomment>
        <translation>Procura em todas as listas</translation>
    </message>
    <message>
        <source>Makes a new list</source>
        <extracomment>pt_BR: Cria uma lista nova</extracomment>
        <translation>Cria uma lista nova</translation>
    </message>
    <message>
        <source>Prints the list</source>
        <extracomment>pt_BR: Imprime a lista</extracomment>
        <translation>Imprime a lista</translation>
    </message>
    <message>
        <source>Shows and hides this help</source>
        <extracomment>pt_BR: Mostra e esconde esta ajuda</extracomment>
        <translation>Mostra e esconde esta ajuda</translation>
    </message>
    <message>
        <source>Hides the help; leaves the line edited as it was</source>
        <extracomment>pt_BR: Esconde a ajuda; deixa a linha editada como estava</extracomment>
        <translation>Esconde a ajuda; deixa a linha editada como estava</translation>
    </message>
    <message>
        <source>Ends Molvane</source>
        <extracomment>pt_BR: Encerra o Molvane</extracomment>
        <translation>Encerra o Molvane</translation>
    </message>
    <message>
        <source>Opens the menu of the list box or of the catalogue</source>
        <extracomment>pt_BR: Abre o menu da caixa da lista ou do catálogo</extracomment>
        <translation>Abre o menu da caixa da lista ou do catálogo</translation>
    </message>
    <message>
        <source>KEYS</source>
        <extracomment>pt_BR: TECLAS</extracomment>
        <translation>TECLAS</translation>
    </message>
</context>
<context>
    <name>ItemArranger</name>
    <message>
        <source>This line is longer than an item can be (%1 characters), so it cannot be edited here.</source>
        <extracomment>pt_BR: Esta linha é mais longa do que um item pode ser (%1 caracteres) e não pode ser editada aqui.</extracomment>
        <translation>Esta linha é mais longa do que um item pode ser (%1 caracteres) e não pode ser editada aqui.</translation>
    </message>
    <message>
        <source>Edi&amp;t</source>
        <extracomment>The caption of the item box while it edits a line of the list. pt_BR: Edi&amp;tar</extracomment>
        <translation>Edi&amp;tar</translation>
    </message>
    <message>
        <source>&amp;Replace</source>
        <extracomment>The Add button while the item box edits a line: it replaces the line. pt_BR: &amp;Substitui</extracomment>
        <translation>&amp;Substitui</translation>
    </message>
    <message>
        <source>&amp;Edit item</source>
        <extracomment>pt_BR: &amp;Editar item</extracomment>
        <translation>&amp;Editar item</translation>
    </message>
    <message>
        <source>Move &amp;up</source>
        <extracomment>pt_BR: &amp;Subir</extracomment>
        <translation>&amp;Subir</translation>
    </message>
    <message>
        <source>Move &amp;down</source>
        <extracomment>pt_BR: &amp;Descer</extracomment>
        <translation>&amp;Descer</translation>
    </message>
    <message>
        <source>&amp;Find…</source>
        <extracomment>pt_BR: &amp;Procurar…</extracomment>
        <translation>&amp;Procurar…</translation>
    </message>
    <message>
        <source>U&amp;ndo</source>
        <extracomment>pt_BR: Des&amp;fazer</extracomment>
        <translation>Des&amp;fazer</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <extracomment>pt_BR: &amp;Refazer</extracomment>
        <translation>&amp;Refazer</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <extracomment>pt_BR: &amp;Copiar</extracomment>
        <translation>&amp;Copiar</translation>
    </message>
    <message>
        <source>Select &amp;all</source>
        <extracomment>pt_BR: Selecionar &amp;tudo</extracomment>
        <translation>Selecionar &amp;tudo</translation>
    </message>
</context>
<context>
    <name>ItemMover</name>
    <message>
        <source>There is no other list to move to.</source>
        <extracomment>pt_BR: Não há outra lista para onde mover.</extracomment>
        <translation>Não há outra lista para onde mover.</translation>
    </message>
    <message>
        <source>Move to which list?</source>
        <extracomment>pt_BR: Mover para qual lista?</extracomment>
        <translation>Mover para qual lista?</translation>
    </message>
    <message>
        <source>Moved to %1.</source>
        <extracomment>pt_BR: Movido para %1.</extracomment>
        <translation>Movido para %1.</translation>
    </message>
    <message>
        <source>Not moved: %1 cannot be written (%2).</source>
        <extracomment>pt_BR: Não movido: %1 não pode ser gravada (%2).</extracomment>
        <translation>Não movido: %1 não pode ser gravada (%2).</translation>
    </message>
    <message>
        <source>Move to</source>
        <extracomment>pt_BR: Mover para</extracomment>
        <translation>Mover para</translation>
    </message>
    <message>
        <source>Sort A to Z</source>
        <extracomment>pt_BR: Ordenar de A a Z</extracomment>
        <translation>Ordenar de A a Z</translation>
    </message>
    <message>
        <source>Not undone: %1 cannot be written (%2).</source>
        <extracomment>pt_BR: Não desfeito: %1 não pode ser gravada (%2).</extracomment>
        <translation>Não desfeito: %1 não pode ser gravada (%2).</translation>
    </message>
    <message>
        <source>Not redone: %1 cannot be written (%2).</source>
        <extracomment>pt_BR: Não refeito: %1 não pode ser gravada (%2).</extracomment>
        <translation>Não refeito: %1 não pode ser gravada (%2).</translation>
    </message>
    <message>
        <source>Taken back out of %1.</source>
        <extracomment>pt_BR: Retirado de volta de %1.</extracomment>
        <translation>Retirado de volta de %1.</translation>
    </message>
    <message>
        <source>Moved to %1 again.</source>
        <extracomment>pt_BR: Movido de novo para %1.</extracomment>
        <translation>Movido de novo para %1.</translation>
    </message>
</context>
<context>
    <name>LineDrag</name>
    <message>
        <source>Items added: %1.</source>
        <extracomment>pt_BR: Itens acrescentados: %1.</extracomment>
        <translation>Itens acrescentados: %1.</translation>
    </message>
    <message>
        <source>Items added: %1. Not added: %2 (an item holds at most %3 characters, and a full list takes no more).</source>
        <extracomment>pt_BR: Itens acrescentados: %1. Não acrescentados: %2 (um item tem no máximo %3 caracteres, e uma lista cheia não recebe mais nenhum).</extracomment>
        <translation>Itens acrescentados: %1. Não acrescentados: %2 (um item tem no máximo %3 caracteres, e uma lista cheia não recebe mais nenhum).</translation>
    </message>
</context>
<context>
    <name>LinkOpener</name>
    <message>
        <source>The link could not be opened (%1).</source>
        <extracomment>pt_BR: Não foi possível abrir o link (%1).</extracomment>
        <translation>Não foi possível abrir o link (%1).</translation>
    </message>
    <message>
        <source>Open link</source>
        <extracomment>pt_BR: Abrir link</extracomment>
        <translation>Abrir link</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>&amp;Add</source>
        <translation>&amp;Adiciona</translation>
    </message>
    <message>
        <source>&amp;Del</source>
        <extracomment>The button that removes the selected text from the list.</extracomment>
        <translation>&amp;Remove</translation>
    </message>
    <message>
        <source>Pr&amp;int</source>
        <translation>&amp;Imprimir</translation>
    </message>
    <message>
        <source>Re&amp;cover</source>
        <translation>Re&amp;cuperar</translation>
    </message>
    <message>
        <source>I&amp;tem</source>
        <extracomment>The caption of the new item&apos;s box; the letter after &amp; moves into the box.</extracomment>
        <translation>Í&amp;tem</translation>
    </message>
    <message>
        <source>- Tasks</source>
        <extracomment>Beside the number of tasks in the list.</extracomment>
        <translation>- Tarefas</translation>
    </message>
    <message>
        <source>Molvane</source>
        <translation>Molvane</translation>
    </message>
    <message>
        <source>&amp;Português</source>
        <extracomment>The language button names the language a click switches to.</extracomment>
        <translation>&amp;English</translation>
    </message>
    <message>
        <source>New List</source>
        <translation>Nova Lista</translation>
    </message>
    <message>
        <source>The list is full. Please, put your new task in another list.</source>
        <translation>Foi atingido o tamanho máximo para o texto desta lista, por favor, coloque seu novo texto em outra lista!</translation>
    </message>
    <message>
        <source>Put the name of the new list. Names witch less than 2 characters or matched to an existing list will not be accepted.</source>
        <translation>Coloque o nome da lista a ser gerada, nomes com menos de 2 caracteres não serão aceitos nem nomes que sejam iguais a algum já existente.</translation>
    </message>
    <message>
        <source>The list &quot;%1&quot; could not be saved: %2.</source>
        <extracomment>%1 is the list&apos;s file name, %2 why it could not be written.</extracomment>
        <translation>Não foi possível gravar a lista &quot;%1&quot;: %2.</translation>
    </message>
    <message>
        <source>Quit anyway? The changes to this list will be lost.</source>
        <translation>Sair mesmo assim? As alterações desta lista serão perdidas.</translation>
    </message>
    <message>
        <source>The list &quot;%1&quot; could not be created: %2.</source>
        <extracomment>%1 is the name typed for the new list, %2 why it could not be made.</extracomment>
        <translation>Não foi possível criar a lista &quot;%1&quot;: %2.</translation>
    </message>
    <message>
        <source>The list &quot;%1&quot; could not be deleted: %2.</source>
        <extracomment>%1 is the list&apos;s file name, %2 why it could not be deleted.</extracomment>
        <translation>Não foi possível apagar a lista &quot;%1&quot;: %2.</translation>
    </message>
    <message>
        <source>No printer is installed.</source>
        <translation>Nenhuma impressora está instalada.</translation>
    </message>
    <message>
        <source>The printer could not print the list.</source>
        <translation>A impressora não conseguiu imprimir a lista.</translation>
    </message>
    <message>
        <source>Save the list as a PDF file instead?</source>
        <translation>Deseja salvar a lista num arquivo PDF?</translation>
    </message>
    <message>
        <source>Save the list as PDF</source>
        <translation>Salvar a lista como PDF</translation>
    </message>
    <message>
        <source>The PDF file could not be written:</source>
        <translation>Não foi possível gravar o arquivo PDF:</translation>
    </message>
    <message>
        <source>Move the selected list to the trash?
It can be restored from there.</source>
        <translation>Mover a lista selecionada para a lixeira?
Ela pode ser restaurada de lá.</translation>
    </message>
    <message>
        <source>Quit anyway? A recovery copy keeps the changes, and Molvane offers them back the next time it starts.</source>
        <extracomment>pt_BR: Sair mesmo assim? Uma cópia de recuperação guarda as alterações, e o Molvane as oferece de volta na próxima vez que for aberto.</extracomment>
        <translation>Sair mesmo assim? Uma cópia de recuperação guarda as alterações, e o Molvane as oferece de volta na próxima vez que for aberto.</translation>
    </message>
    <message>
        <source>A name cannot begin or end with a blank, try another name.</source>
        <extracomment>pt_BR: O nome não pode começar nem terminar com um espaço, tente outro nome.</extracomment>
        <translation>O nome não pode começar nem terminar com um espaço, tente outro nome.</translation>
    </message>
    <message>
        <source>Name too long: this folder takes up to %1 bytes (an accented letter takes two or more), try a shorter name.</source>
        <extracomment>pt_BR: Nome longo demais: esta pasta aceita até %1 bytes (um caractere acentuado ocupa dois ou mais), tente um nome mais curto.</extracomment>
        <translation>Nome longo demais: esta pasta aceita até %1 bytes (um caractere acentuado ocupa dois ou mais), tente um nome mais curto.</translation>
    </message>
    <message>
        <source>Sync programs use such a name for their temporary files, so the list would not show, try another name.</source>
        <extracomment>pt_BR: Programas de sincronização usam esse nome para os seus arquivos temporários e a lista não apareceria, tente outro nome.</extracomment>
        <translation>Programas de sincronização usam esse nome para os seus arquivos temporários e a lista não apareceria, tente outro nome.</translation>
    </message>
    <message>
        <source>This file holds NUL bytes, so it is no text list: it is shown, but it cannot be changed.</source>
        <extracomment>pt_BR: Este arquivo contém bytes nulos, então não é uma lista de texto: ele é mostrado, mas não pode ser alterado.</extracomment>
        <translation>Este arquivo contém bytes nulos, então não é uma lista de texto: ele é mostrado, mas não pode ser alterado.</translation>
    </message>
    <message>
        <source>This list leads to a device, a FIFO or a folder, not to a file: it is not opened, and it cannot be changed.</source>
        <extracomment>pt_BR: Esta lista leva a um dispositivo, um FIFO ou uma pasta, não a um arquivo: ela não é aberta e não pode ser alterada.</extracomment>
        <translation>Esta lista leva a um dispositivo, um FIFO ou uma pasta, não a um arquivo: ela não é aberta e não pode ser alterada.</translation>
    </message>
    <message>
        <source>This list is a link another user made in a shared folder: it is not followed, and the list cannot be changed.</source>
        <extracomment>pt_BR: Esta lista é um link que outro usuário criou numa pasta compartilhada: ele não é seguido e a lista não pode ser alterada.</extracomment>
        <translation>Esta lista é um link que outro usuário criou numa pasta compartilhada: ele não é seguido e a lista não pode ser alterada.</translation>
    </message>
    <message>
        <source>Recovery copies cannot be written in %1: %2.
Molvane works on, but a crash would lose the changes not yet saved.</source>
        <extracomment>pt_BR: Não é possível gravar cópias de recuperação em %1: %2. O Molvane continua, mas uma falha perderia as alterações ainda não gravadas.</extracomment>
        <translation>Não é possível gravar cópias de recuperação em %1: %2. O Molvane continua, mas uma falha perderia as alterações ainda não gravadas.</translation>
    </message>
</context>
<context>
    <name>QuickAdd</name>
    <message>
        <source>New item</source>
        <extracomment>pt_BR: Novo item</extracomment>
        <translation>Novo item</translation>
    </message>
    <message>
        <source>&amp;Item:</source>
        <extracomment>pt_BR: &amp;Item:</extracomment>
        <translation>&amp;Item:</translation>
    </message>
    <message>
        <source>&amp;List:</source>
        <extracomment>pt_BR: &amp;Lista:</extracomment>
        <translation>&amp;Lista:</translation>
    </message>
</context>
<context>
    <name>RecoveryOffer</name>
    <message>
        <source>Molvane ended last time without saving the list &quot;%1&quot;. A recovery copy kept the changes.
Restore them?</source>
        <extracomment>pt_BR: O Molvane terminou da última vez sem gravar a lista &quot;%1&quot;. Uma cópia de recuperação guardou as alterações.
Restaurá-las?</extracomment>
        <translation>O Molvane terminou da última vez sem gravar a lista &quot;%1&quot;. Uma cópia de recuperação guardou as alterações.
Restaurá-las?</translation>
    </message>
    <message>
        <source>The list &quot;%1&quot; was deleted while Molvane was closed, but a recovery copy kept changes to it that were never saved.
Keep them as the list &quot;%2&quot;?</source>
        <extracomment>pt_BR: A lista &quot;%1&quot; foi excluída enquanto o Molvane estava fechado, mas uma cópia de recuperação guardou alterações dela que nunca foram gravadas.
Guardá-las como a lista &quot;%2&quot;?</extracomment>
        <translation>A lista &quot;%1&quot; foi excluída enquanto o Molvane estava fechado, mas uma cópia de recuperação guardou alterações dela que nunca foram gravadas.
Guardá-las como a lista &quot;%2&quot;?</translation>
    </message>
    <message>
        <source>Molvane ended last time without saving the list &quot;%1&quot;, and its file is no longer as Molvane read it: another program may have changed it. The list stays as it is.
Keep the unsaved changes as the list &quot;%2&quot;?</source>
        <extracomment>pt_BR: O Molvane terminou da última vez sem gravar a lista &quot;%1&quot;, e o arquivo dela não está mais como o Molvane o leu: outro programa pode tê-lo alterado. A lista fica como está.
Guardar as alterações não gravadas como a lista &quot;%2&quot;?</extracomment>
        <translation>O Molvane terminou da última vez sem gravar a lista &quot;%1&quot;, e o arquivo dela não está mais como o Molvane o leu: outro programa pode tê-lo alterado. A lista fica como está.
Guardar as alterações não gravadas como a lista &quot;%2&quot;?</translation>
    </message>
    <message>
        <source>The unsaved changes of the list &quot;%1&quot; could not be kept as a list of their own: %2.
The recovery copy stays for the next start.</source>
        <extracomment>pt_BR: As alterações não gravadas da lista &quot;%1&quot; não puderam ser guardadas como uma lista própria: %2.
A cópia de recuperação fica para a próxima vez.</extracomment>
        <translation>As alterações não gravadas da lista &quot;%1&quot; não puderam ser guardadas como uma lista própria: %2.
A cópia de recuperação fica para a próxima vez.</translation>
    </message>
</context>
<context>
    <name>ShownList</name>
    <message>
        <source>&quot;%1&quot; is no longer in the list.</source>
        <extracomment>pt_BR: &quot;%1&quot; não está mais na lista.</extracomment>
        <translation>&quot;%1&quot; não está mais na lista.</translation>
    </message>
</context>
<context>
    <name>commandline</name>
    <message>
        <source>An item holds at most %1 characters.</source>
        <extracomment>pt_BR: Um item tem no máximo %1 caracteres.</extracomment>
        <translation>Um item tem no máximo %1 caracteres.</translation>
    </message>
    <message>
        <source>the list &quot;%1&quot; is full: Add takes no more items into it.</source>
        <extracomment>pt_BR: a lista &quot;%1&quot; está cheia: o Add não acrescenta mais nada a ela.</extracomment>
        <translation>a lista &quot;%1&quot; está cheia: o Add não acrescenta mais nada a ela.</translation>
    </message>
    <message>
        <source>cannot write &quot;%1&quot;: %2.</source>
        <extracomment>pt_BR: não foi possível gravar &quot;%1&quot;: %2.</extracomment>
        <translation>não foi possível gravar &quot;%1&quot;: %2.</translation>
    </message>
    <message>
        <source>no list %1</source>
        <extracomment>pt_BR: nenhuma lista %1</extracomment>
        <translation>nenhuma lista %1</translation>
    </message>
    <message>
        <source>the window open on this folder does not answer (no session bus?); add the item there.</source>
        <extracomment>pt_BR: a janela aberta nesta pasta não responde (sem barramento de sessão?); acrescente o item nela.</extracomment>
        <translation>a janela aberta nesta pasta não responde (sem barramento de sessão?); acrescente o item nela.</translation>
    </message>
    <message>
        <source>the lists folder stays busy with another copy; try again.</source>
        <extracomment>pt_BR: a pasta das listas continua ocupada por outra cópia; tente de novo.</extracomment>
        <translation>a pasta das listas continua ocupada por outra cópia; tente de novo.</translation>
    </message>
    <message>
        <source>Displays this help.</source>
        <extracomment>pt_BR: Mostra esta ajuda.</extracomment>
        <translation>Mostra esta ajuda.</translation>
    </message>
    <message>
        <source>Displays version information.</source>
        <extracomment>pt_BR: Mostra a versão.</extracomment>
        <translation>Mostra a versão.</translation>
    </message>
    <message>
        <source>The list --add and --quick-add add to (the default list if none is given).</source>
        <extracomment>pt_BR: A lista à qual --add e --quick-add acrescentam (a lista padrão se nenhuma for dada).</extracomment>
        <translation>A lista à qual --add e --quick-add acrescentam (a lista padrão se nenhuma for dada).</translation>
    </message>
    <message>
        <source>Opens a small window that adds one item.</source>
        <extracomment>pt_BR: Abre uma janela pequena que acrescenta um item.</extracomment>
        <translation>Abre uma janela pequena que acrescenta um item.</translation>
    </message>
    <message>
        <source>A list file (or a file:// address) to show, in its own folder.</source>
        <extracomment>pt_BR: Um arquivo de lista (ou endereço file://) a mostrar, na pasta dele.</extracomment>
        <translation>Um arquivo de lista (ou endereço file://) a mostrar, na pasta dele.</translation>
    </message>
    <message>
        <source>Usage</source>
        <extracomment>pt_BR: Uso</extracomment>
        <translation>Uso</translation>
    </message>
    <message>
        <source>Several named to-do lists, one plain text file each.</source>
        <extracomment>pt_BR: Várias listas de tarefas com nome, cada uma num arquivo de texto simples.</extracomment>
        <translation>Várias listas de tarefas com nome, cada uma num arquivo de texto simples.</translation>
    </message>
    <message>
        <source>Options:</source>
        <extracomment>pt_BR: Opções:</extracomment>
        <translation>Opções:</translation>
    </message>
    <message>
        <source>Qt&apos;s own options, such as -platform and -style, are accepted too.</source>
        <extracomment>pt_BR: As opções do próprio Qt, como -platform e -style, também são aceitas.</extracomment>
        <translation>As opções do próprio Qt, como -platform e -style, também são aceitas.</translation>
    </message>
    <message>
        <source>Try &apos;molvane --help&apos;.</source>
        <extracomment>pt_BR: Experimente &apos;molvane --help&apos;.</extracomment>
        <translation>Experimente &apos;molvane --help&apos;.</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; is not a list file: %3.</source>
        <extracomment>pt_BR: %1: &quot;%2&quot; não é um arquivo de lista: %3.</extracomment>
        <translation>%1: &quot;%2&quot; não é um arquivo de lista: %3.</translation>
    </message>
    <message>
        <source>it is not a file on this computer</source>
        <extracomment>pt_BR: não é um arquivo deste computador</extracomment>
        <translation>não é um arquivo deste computador</translation>
    </message>
    <message>
        <source>its name does not end in .mv3</source>
        <extracomment>pt_BR: o nome não termina em .mv3</extracomment>
        <translation>o nome não termina em .mv3</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <extracomment>pt_BR: não é um arquivo comum</extracomment>
        <translation>não é um arquivo comum</translation>
    </message>
    <message>
        <source>--add and --quick-add do not go together.</source>
        <extracomment>pt_BR: --add e --quick-add não andam juntos.</extracomment>
        <translation>--add e --quick-add não andam juntos.</translation>
    </message>
    <message>
        <source>--add and --quick-add take the list by --list NAME, not by file.</source>
        <extracomment>pt_BR: --add e --quick-add escolhem a lista por --list NOME, não por arquivo.</extracomment>
        <translation>--add e --quick-add escolhem a lista por --list NOME, não por arquivo.</translation>
    </message>
    <message>
        <source>Give --lists or a list file, not both.</source>
        <extracomment>pt_BR: Dê --lists ou um arquivo de lista, não os dois.</extracomment>
        <translation>Dê --lists ou um arquivo de lista, não os dois.</translation>
    </message>
    <message>
        <source>An item is one line.</source>
        <extracomment>pt_BR: Um item é uma linha só.</extracomment>
        <translation>Um item é uma linha só.</translation>
    </message>
    <message>
        <source>--list needs the name of a list.</source>
        <extracomment>pt_BR: --list precisa do nome de uma lista.</extracomment>
        <translation>--list precisa do nome de uma lista.</translation>
    </message>
    <message>
        <source>molvane: no display to show the window on (set DISPLAY or WAYLAND_DISPLAY; `--add` needs none)</source>
        <extracomment>pt_BR: molvane: não há tela onde mostrar a janela (defina DISPLAY ou WAYLAND_DISPLAY; `--add` não precisa de nenhuma)</extracomment>
        <translation>molvane: não há tela onde mostrar a janela (defina DISPLAY ou WAYLAND_DISPLAY; `--add` não precisa de nenhuma)</translation>
    </message>
    <message>
        <source>molvane: cannot load the window: %1</source>
        <extracomment>pt_BR: molvane: não foi possível carregar a janela: %1</extracomment>
        <translation>molvane: não foi possível carregar a janela: %1</translation>
    </message>
    <message>
        <source>molvane: no folder of your own for this lists folder&apos;s lock (the state folder is &quot;%1&quot;); another copy may open it too.</source>
        <extracomment>pt_BR: molvane: nenhuma pasta só sua para a trava desta pasta de listas (o estado fica em &quot;%1&quot;); outra cópia pode abri-la também.</extracomment>
        <translation>molvane: nenhuma pasta só sua para a trava desta pasta de listas (o estado fica em &quot;%1&quot;); outra cópia pode abri-la também.</translation>
    </message>
    <message>
        <source>%1 is a link, not followed</source>
        <extracomment>pt_BR: %1 é um link, que não é seguido</extracomment>
        <translation>%1 é um link, que não é seguido</translation>
    </message>
    <message>
        <source>%1 belongs to another user (%2)</source>
        <extracomment>pt_BR: %1 pertence a outro usuário (%2)</extracomment>
        <translation>%1 pertence a outro usuário (%2)</translation>
    </message>
    <message>
        <source>%1 is not a regular file</source>
        <extracomment>pt_BR: %1 não é um arquivo comum</extracomment>
        <translation>%1 não é um arquivo comum</translation>
    </message>
    <message>
        <source>others may write in %1</source>
        <extracomment>pt_BR: outros podem gravar em %1</extracomment>
        <translation>outros podem gravar em %1</translation>
    </message>
    <message>
        <source>%1 comes from another build (%2; this program is %3)</source>
        <extracomment>pt_BR: %1 vem de outra compilação (%2; este programa é %3)</extracomment>
        <translation>%1 vem de outra compilação (%2; este programa é %3)</translation>
    </message>
    <message>
        <source>An item is text in UTF-8; &quot;%1&quot; is not.</source>
        <extracomment>pt_BR: Um item é texto em UTF-8; &quot;%1&quot; não é.</extracomment>
        <translation>Um item é texto em UTF-8; &quot;%1&quot; não é.</translation>
    </message>
    <message>
        <source>&lt;folder&gt;</source>
        <extracomment>pt_BR: &lt;pasta&gt;</extracomment>
        <translation>&lt;pasta&gt;</translation>
    </message>
    <message>
        <source>Keeps the lists in %1, which is created when missing.</source>
        <extracomment>pt_BR: Guarda as listas em %1, que é criada se faltar.</extracomment>
        <translation>Guarda as listas em %1, que é criada se faltar.</translation>
    </message>
    <message>
        <source>&lt;text&gt;</source>
        <extracomment>pt_BR: &lt;texto&gt;</extracomment>
        <translation>&lt;texto&gt;</translation>
    </message>
    <message>
        <source>Adds %1 as an item to the list, without a window; may be given several times.</source>
        <extracomment>pt_BR: Acrescenta %1 como item da lista, sem janela; pode vir várias vezes.</extracomment>
        <translation>Acrescenta %1 como item da lista, sem janela; pode vir várias vezes.</translation>
    </message>
    <message>
        <source>&lt;name&gt;</source>
        <extracomment>pt_BR: &lt;nome&gt;</extracomment>
        <translation>&lt;nome&gt;</translation>
    </message>
    <message>
        <source>[options]</source>
        <extracomment>pt_BR: [opções]</extracomment>
        <translation>[opções]</translation>
    </message>
    <message>
        <source>Unknown option &apos;%1&apos;.</source>
        <extracomment>pt_BR: Opção desconhecida &apos;%1&apos;.</extracomment>
        <translation>Opção desconhecida &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Missing value after &apos;%1&apos;.</source>
        <extracomment>pt_BR: Falta o valor depois de &apos;%1&apos;.</extracomment>
        <translation>Falta o valor depois de &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>molvane: cannot serve the search: %1</source>
        <extracomment>pt_BR: molvane: não foi possível servir a busca: %1</extracomment>
        <translation>molvane: não foi possível servir a busca: %1</translation>
    </message>
    <message>
        <source>the window open on this folder cannot be reached: %1; add the item there.</source>
        <extracomment>pt_BR: a janela aberta nesta pasta não pode ser alcançada: %1; acrescente o item nela.</extracomment>
        <translation>a janela aberta nesta pasta não pode ser alcançada: %1; acrescente o item nela.</translation>
    </message>
    <message>
        <source>%1: cannot keep the lists in &quot;%2&quot;: %3.</source>
        <extracomment>pt_BR: %1: não é possível guardar as listas em &quot;%2&quot;: %3.</extracomment>
        <translation>%1: não é possível guardar as listas em &quot;%2&quot;: %3.</translation>
    </message>
    <message>
        <source>it is on %1, a file system of the kernel&apos;s, not of files</source>
        <extracomment>pt_BR: ela fica em %1, um sistema de arquivos do kernel, não de arquivos</extracomment>
        <translation>ela fica em %1, um sistema de arquivos do kernel, não de arquivos</translation>
    </message>
    <message>
        <source>it is a file, not a folder</source>
        <extracomment>pt_BR: é um arquivo, não uma pasta</extracomment>
        <translation>é um arquivo, não uma pasta</translation>
    </message>
    <message>
        <source>the folder cannot be created (%1)</source>
        <extracomment>pt_BR: a pasta não pode ser criada (%1)</extracomment>
        <translation>a pasta não pode ser criada (%1)</translation>
    </message>
    <message>
        <source>unknown reason</source>
        <extracomment>pt_BR: motivo desconhecido</extracomment>
        <translation>motivo desconhecido</translation>
    </message>
    <message>
        <source>the folder cannot be read (%1)</source>
        <extracomment>pt_BR: a pasta não pode ser lida (%1)</extracomment>
        <translation>a pasta não pode ser lida (%1)</translation>
    </message>
    <message>
        <source>the folder cannot be written (%1)</source>
        <extracomment>pt_BR: a pasta não pode ser gravada (%1)</extracomment>
        <translation>a pasta não pode ser gravada (%1)</translation>
    </message>
</context>
<context>
    <name>frmAbout</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Maker&apos;s web site</source>
        <translation>Site do fabricante</translation>
    </message>
    <message>
        <source>Mail to the maker</source>
        <translation>E-mail do fabricante</translation>
    </message>
    <message>
        <source>The maker&apos;s other programs</source>
        <translation>Outros programas do fabricante</translation>
    </message>
    <message>
        <source>No program on this desktop opens mail addresses.</source>
        <extracomment>pt_BR: Nenhum programa desta área de trabalho abre endereços de e-mail.</extracomment>
        <translation>Nenhum programa desta área de trabalho abre endereços de e-mail.</translation>
    </message>
    <message>
        <source>No program on this desktop opens web addresses.</source>
        <extracomment>pt_BR: Nenhum programa desta área de trabalho abre endereços da web.</extracomment>
        <translation>Nenhum programa desta área de trabalho abre endereços da web.</translation>
    </message>
    <message>
        <source>The program this desktop has for that address did not open it (%1).</source>
        <extracomment>pt_BR: O programa desta área de trabalho para esse endereço não o abriu (%1).</extracomment>
        <translation>O programa desta área de trabalho para esse endereço não o abriu (%1).</translation>
    </message>
    <message>
        <source>Copy the address %1 to the clipboard?</source>
        <extracomment>pt_BR: Copiar o endereço %1 para a área de transferência?</extracomment>
        <translation>Copiar o endereço %1 para a área de transferência?</translation>
    </message>
</context>
<context>
    <name>lists</name>
    <message>
        <source>Not a regular file</source>
        <translation>Não é um arquivo comum</translation>
    </message>
    <message>
        <source>Read-only file</source>
        <translation>Arquivo somente leitura</translation>
    </message>
    <message>
        <source>%1 cannot be made: %2</source>
        <extracomment>pt_BR: %1 não pode ser criada: %2</extracomment>
        <translation>%1 não pode ser criada: %2</translation>
    </message>
    <message>
        <source>%1 is not a real folder (a file or a link)</source>
        <extracomment>pt_BR: %1 não é uma pasta de verdade (é um arquivo ou um link)</extracomment>
        <translation>%1 não é uma pasta de verdade (é um arquivo ou um link)</translation>
    </message>
    <message>
        <source>%1 belongs to another user</source>
        <extracomment>pt_BR: %1 pertence a outro usuário</extracomment>
        <translation>%1 pertence a outro usuário</translation>
    </message>
    <message>
        <source>other users can write in %1</source>
        <extracomment>pt_BR: outros usuários podem gravar em %1</extracomment>
        <translation>outros usuários podem gravar em %1</translation>
    </message>
    <message>
        <source>the list is shown, never written</source>
        <extracomment>pt_BR: a lista é só mostrada, nunca gravada</extracomment>
        <translation>a lista é só mostrada, nunca gravada</translation>
    </message>
    <message>
        <source>A link another user made</source>
        <extracomment>pt_BR: Um link que outro usuário criou</extracomment>
        <translation>Um link que outro usuário criou</translation>
    </message>
    <message>
        <source>A version of the list cannot be kept: %1</source>
        <extracomment>pt_BR: Não foi possível guardar uma versão da lista: %1</extracomment>
        <translation>Não foi possível guardar uma versão da lista: %1</translation>
    </message>
    <message>
        <source>The history folder %1 cannot be made: %2</source>
        <extracomment>pt_BR: A pasta do histórico %1 não pode ser criada: %2</extracomment>
        <translation>A pasta do histórico %1 não pode ser criada: %2</translation>
    </message>
    <message>
        <source>The history folder %1 is not a folder (a link or a file)</source>
        <extracomment>pt_BR: A pasta do histórico %1 não é uma pasta (é um atalho ou um arquivo)</extracomment>
        <translation>A pasta do histórico %1 não é uma pasta (é um atalho ou um arquivo)</translation>
    </message>
    <message>
        <source>The history folder %1 cannot be opened: %2</source>
        <extracomment>pt_BR: A pasta do histórico %1 não pode ser aberta: %2</extracomment>
        <translation>A pasta do histórico %1 não pode ser aberta: %2</translation>
    </message>
    <message>
        <source>The history folder %1 belongs to another user</source>
        <extracomment>pt_BR: A pasta do histórico %1 pertence a outro usuário</extracomment>
        <translation>A pasta do histórico %1 pertence a outro usuário</translation>
    </message>
    <message>
        <source>Other users may open the history folder %1 (mode %2; it must be 700)</source>
        <extracomment>pt_BR: Outros usuários podem abrir a pasta do histórico %1 (modo %2; precisa ser 700)</extracomment>
        <translation>Outros usuários podem abrir a pasta do histórico %1 (modo %2; precisa ser 700)</translation>
    </message>
    <message>
        <source>The history cannot be kept in the lists folder</source>
        <extracomment>pt_BR: O histórico não pode ficar na pasta das listas</extracomment>
        <translation>O histórico não pode ficar na pasta das listas</translation>
    </message>
    <message>
        <source>The list is too large for its history</source>
        <extracomment>pt_BR: A lista é grande demais para o seu histórico</extracomment>
        <translation>A lista é grande demais para o seu histórico</translation>
    </message>
</context>
</TS>
