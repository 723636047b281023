<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ca_ES" sourcelanguage="es_ES">
<context>
    <name>AboutDialog</name>
    <message>
        <source>Acerca de Quelvanto</source>
        <translation>Quant a Quelvanto</translation>
    </message>
    <message>
        <source>Cerrar</source>
        <translation>Tanca</translation>
    </message>
    <message>
        <source>Quelvanto %1</source>
        <translation>Quelvanto %1</translation>
    </message>
    <message>
        <source>Enseña a niños y niñas sordos a leer y escribir en español.</source>
        <translation>Ensenya a nens i nenes sords a llegir i escriure en castellà.</translation>
    </message>
    <message>
        <source>Licencia: GNU GPL, versión 3 o posterior. Es software libre: puede usarlo, estudiarlo, compartirlo y mejorarlo. Viene sin ninguna garantía.</source>
        <translation>Llicència: GNU GPL, versió 3 o posterior. És programari lliure: el podeu utilitzar, estudiar, compartir i millorar. Ve sense cap garantia.</translation>
    </message>
    <message>
        <source>Carpeta de datos: %1</source>
        <translation>Carpeta de dades: %1</translation>
    </message>
    <message>
        <source>Archivo de registro: %1</source>
        <translation>Fitxer de registre: %1</translation>
    </message>
</context>
<context>
    <name>AdmWindow</name>
    <message>
        <source>Agregar palabra</source>
        <translation>Afegeix una paraula</translation>
    </message>
    <message>
        <source>Editar palabra</source>
        <translation>Edita la paraula</translation>
    </message>
    <message>
        <source>Eliminar palabra</source>
        <translation>Elimina la paraula</translation>
    </message>
    <message>
        <source>Agregar categoría</source>
        <translation>Afegeix una categoria</translation>
    </message>
    <message>
        <source>Editar categoría</source>
        <translation>Edita la categoria</translation>
    </message>
    <message>
        <source>Eliminar categoría</source>
        <translation>Elimina la categoria</translation>
    </message>
    <message>
        <source>Ver palabras de esta categoría</source>
        <translation>Mostra les paraules d&apos;aquesta categoria</translation>
    </message>
    <message>
        <source>Letras</source>
        <translation>Lletres</translation>
    </message>
    <message>
        <source>Categorías</source>
        <translation>Categories</translation>
    </message>
    <message>
        <source>Progreso de los alumnos</source>
        <translation>Progrés dels alumnes</translation>
    </message>
    <message>
        <source>Copia de seguridad</source>
        <translation>Còpia de seguretat</translation>
    </message>
    <message>
        <source>Restaurar copia</source>
        <translation>Restaura una còpia</translation>
    </message>
    <message>
        <source>Administrador de Medios</source>
        <translation>Administrador de mitjans</translation>
    </message>
    <message>
        <source>Medios instalados</source>
        <translation>Mitjans instal·lats</translation>
    </message>
    <message>
        <source>Elegir dónde guardar la copia</source>
        <translation>Trieu on desar la còpia</translation>
    </message>
    <message>
        <source>La copia de seguridad se guardó en %1.</source>
        <translation>La còpia de seguretat s&apos;ha desat a %1.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>No se pudo hacer la copia de seguridad: %1</source>
        <translation>No s&apos;ha pogut fer la còpia de seguretat: %1</translation>
    </message>
    <message>
        <source>Elegir la copia que se restaura</source>
        <translation>Trieu la còpia que es restaura</translation>
    </message>
    <message>
        <source>La copia no se puede restaurar: %1 No se ha cambiado nada.</source>
        <translation>La còpia no es pot restaurar: %1 No s&apos;ha canviat res.</translation>
    </message>
    <message>
        <source>¿Reemplazar los usuarios, la configuración y las palabras actuales por los de la copia %1?
El estado actual se guardará como copia anterior.</source>
        <translation>Voleu reemplaçar els usuaris, la configuració i les paraules actuals pels de la còpia %1?
L&apos;estat actual es desarà com a còpia anterior.</translation>
    </message>
    <message>
        <source>La copia no se pudo restaurar: %1</source>
        <translation>La còpia no s&apos;ha pogut restaurar: %1</translation>
    </message>
    <message>
        <source>La copia se restauró. El estado anterior quedó guardado en %1.
Elija de nuevo el usuario.</source>
        <translation>La còpia s&apos;ha restaurat. L&apos;estat anterior s&apos;ha desat a %1.
Torneu a triar l&apos;usuari.</translation>
    </message>
    <message>
        <source>¿Está seguro de eliminar la palabra %1?
Todos los medios asociados con esta palabra serán eliminados.</source>
        <translation>Segur que voleu eliminar la paraula %1?
S&apos;eliminaran tots els mitjans associats a aquesta paraula.</translation>
    </message>
    <message>
        <source>La palabra %1 no ha podido ser eliminada.</source>
        <translation>No s&apos;ha pogut eliminar la paraula %1.</translation>
    </message>
    <message>
        <source>La palabra %1 ha sido eliminada exitosamente.</source>
        <translation>La paraula %1 s&apos;ha eliminat correctament.</translation>
    </message>
    <message>
        <source>Eliminar carpeta</source>
        <translation>Elimina la carpeta</translation>
    </message>
    <message>
        <source>La carpeta %1 no corresponde a ninguna palabra registrada.
¿Desea eliminar esta carpeta y los archivos que contiene?</source>
        <translation>La carpeta %1 no correspon a cap paraula registrada.
Voleu eliminar aquesta carpeta i els fitxers que conté?</translation>
    </message>
    <message>
        <source>La carpeta %1 ha sido eliminada exitosamente.</source>
        <translation>La carpeta %1 s&apos;ha eliminat correctament.</translation>
    </message>
    <message>
        <source>Eliminar letra</source>
        <translation>Elimina la lletra</translation>
    </message>
    <message numerus="yes">
        <source>¿Está seguro de eliminar la letra %1?
Todas las palabras y los medios asociados con esta letra serán eliminados (%n palabras).</source>
        <translation>
            <numerusform>Segur que voleu eliminar la lletra %1?
S&apos;eliminaran totes les paraules i els mitjans associats a aquesta lletra (%n paraula).</numerusform>
            <numerusform>Segur que voleu eliminar la lletra %1?
S&apos;eliminaran totes les paraules i els mitjans associats a aquesta lletra (%n paraules).</numerusform>
        </translation>
    </message>
    <message>
        <source>La letra %1 no ha podido ser eliminada; no se ha borrado nada.</source>
        <translation>No s&apos;ha pogut eliminar la lletra %1; no s&apos;ha esborrat res.</translation>
    </message>
    <message>
        <source>La letra %1 ha sido eliminada exitosamente.</source>
        <translation>La lletra %1 s&apos;ha eliminat correctament.</translation>
    </message>
    <message>
        <source>El directorio %1 no ha podido ser eliminado.</source>
        <translation>No s&apos;ha pogut eliminar el directori %1.</translation>
    </message>
    <message>
        <source>El directorio %1 no ha podido ser eliminado. Quedan: %2.</source>
        <translation>No s&apos;ha pogut eliminar el directori %1. Hi queden: %2.</translation>
    </message>
    <message>
        <source>¿Está seguro de eliminar la categoría %1?</source>
        <translation>Segur que voleu eliminar la categoria %1?</translation>
    </message>
    <message>
        <source>La categoría %1 ha sido eliminada exitosamente.</source>
        <translation>La categoria %1 s&apos;ha eliminat correctament.</translation>
    </message>
</context>
<context>
    <name>Backup</name>
    <message>
        <source>No existe la carpeta de medios %1.</source>
        <translation>No existeix la carpeta de mitjans %1.</translation>
    </message>
    <message>
        <source>No se pudo crear la carpeta %1.</source>
        <translation>No s&apos;ha pogut crear la carpeta %1.</translation>
    </message>
    <message>
        <source>No se pudo copiar la base de datos.</source>
        <translation>No s&apos;ha pogut copiar la base de dades.</translation>
    </message>
    <message>
        <source>No se pudieron copiar los medios.</source>
        <translation>No s&apos;han pogut copiar els mitjans.</translation>
    </message>
    <message>
        <source>La carpeta %1 no contiene una copia de la base de datos (bd).</source>
        <translation>La carpeta %1 no conté cap còpia de la base de dades (bd).</translation>
    </message>
    <message>
        <source>La copia %1 no contiene los medios del idioma %2.</source>
        <translation>La còpia %1 no conté els mitjans de l&apos;idioma %2.</translation>
    </message>
    <message>
        <source>La copia de la base de datos no se puede abrir.</source>
        <translation>La còpia de la base de dades no es pot obrir.</translation>
    </message>
    <message>
        <source>La copia de la base de datos está dañada.</source>
        <translation>La còpia de la base de dades està malmesa.</translation>
    </message>
    <message>
        <source>A la copia de la base de datos le falta la tabla %1.</source>
        <translation>A la còpia de la base de dades li falta la taula %1.</translation>
    </message>
    <message>
        <source>No se pudo guardar el estado actual: %1</source>
        <translation>No s&apos;ha pogut desar l&apos;estat actual: %1</translation>
    </message>
    <message>
        <source>No se pudieron copiar los medios de la copia.</source>
        <translation>No s&apos;han pogut copiar els mitjans de la còpia.</translation>
    </message>
    <message>
        <source>No se pudo restaurar la base de datos; no se ha cambiado nada.</source>
        <translation>No s&apos;ha pogut restaurar la base de dades; no s&apos;ha canviat res.</translation>
    </message>
    <message>
        <source>La base de datos se restauró, pero no los medios. El estado anterior está en %1.</source>
        <translation>S&apos;ha restaurat la base de dades, però no els mitjans. L&apos;estat anterior és a %1.</translation>
    </message>
</context>
<context>
    <name>CategoryWidget</name>
    <message>
        <source>Idioma : %1</source>
        <translation>Idioma: %1</translation>
    </message>
    <message>
        <source>Categoría</source>
        <translation>Categoria</translation>
    </message>
    <message>
        <source>Aceptar</source>
        <translation>D&apos;acord</translation>
    </message>
    <message>
        <source>Agregar</source>
        <translation>Afegeix</translation>
    </message>
    <message>
        <source>Editar categoría</source>
        <translation>Edita la categoria</translation>
    </message>
    <message>
        <source>Categoría nueva</source>
        <translation>Categoria nova</translation>
    </message>
    <message>
        <source>Campos vacíos en formulario.</source>
        <translation>Hi ha camps buits al formulari.</translation>
    </message>
    <message>
        <source>Por favor complete todos los ítems del formulario.</source>
        <translation>Completeu tots els camps del formulari.</translation>
    </message>
    <message>
        <source>Error.</source>
        <translation>Error.</translation>
    </message>
    <message>
        <source>La categoría %1 no ha sido creada o actualizada.</source>
        <translation>No s&apos;ha pogut crear ni actualitzar la categoria %1.</translation>
    </message>
    <message>
        <source>Categoría editada.</source>
        <translation>Categoria editada.</translation>
    </message>
    <message>
        <source>La categoría %1 ha sido editada exitosamente.</source>
        <translation>La categoria %1 s&apos;ha editat correctament.</translation>
    </message>
    <message>
        <source>Categoría creada.</source>
        <translation>Categoria creada.</translation>
    </message>
    <message>
        <source>La categoría %1 ha sido creada exitosamente.</source>
        <translation>La categoria %1 s&apos;ha creat correctament.</translation>
    </message>
</context>
<context>
    <name>CategoryWordWidget</name>
    <message>
        <source>Cerrar</source>
        <translation>Tanca</translation>
    </message>
    <message>
        <source>Lista de palabras asociadas a la categoría: %1</source>
        <translation>Llista de paraules associades a la categoria: %1</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Quelvanto enseña a niños y niñas sordos a leer y escribir en español.</source>
        <translation>Quelvanto ensenya a nens i nenes sords a llegir i escriure en castellà.</translation>
    </message>
    <message>
        <source>Muestra esta ayuda y termina.</source>
        <translation>Mostra aquesta ajuda i acaba.</translation>
    </message>
    <message>
        <source>Muestra la versión del programa y termina.</source>
        <translation>Mostra la versió del programa i acaba.</translation>
    </message>
    <message>
        <source>Escriba «%1 --help» para ver las opciones.
</source>
        <translation>Escriviu «%1 --help» per a veure les opcions.
</translation>
    </message>
    <message>
        <source>Argumento desconocido: %1</source>
        <translation>Argument desconegut: %1</translation>
    </message>
</context>
<context>
    <name>ConfigWidget</name>
    <message>
        <source>Letras</source>
        <translation>Lletres</translation>
    </message>
    <message>
        <source>Categorías</source>
        <translation>Categories</translation>
    </message>
    <message>
        <source>Aceptar</source>
        <translation>D&apos;acord</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel·la</translation>
    </message>
    <message>
        <source>Marcar todas</source>
        <translation>Marca-les totes</translation>
    </message>
    <message>
        <source>Desmarcar todas</source>
        <translation>Desmarca-les totes</translation>
    </message>
    <message>
        <source>Mostrar la primera letra de la palabra en mayúscula</source>
        <translation>Mostra la primera lletra de la paraula en majúscula</translation>
    </message>
    <message>
        <source>Mostrar la imagen, el video y la palabra con pausas entre ellos</source>
        <translation>Mostra la imatge, el vídeo i la paraula amb pauses entre ells</translation>
    </message>
    <message>
        <source>Repasar las palabras falladas</source>
        <translation>Repassa les paraules fallades</translation>
    </message>
    <message>
        <source>Orden de presentación de los elementos</source>
        <translation>Ordre de presentació dels elements</translation>
    </message>
    <message>
        <source>Palabra, imagen, video</source>
        <translation>Paraula, imatge, vídeo</translation>
    </message>
    <message>
        <source>Palabra, video, imagen</source>
        <translation>Paraula, vídeo, imatge</translation>
    </message>
    <message>
        <source>Imagen, palabra, video</source>
        <translation>Imatge, paraula, vídeo</translation>
    </message>
    <message>
        <source>Imagen, video, palabra</source>
        <translation>Imatge, vídeo, paraula</translation>
    </message>
    <message>
        <source>Video, palabra, imagen</source>
        <translation>Vídeo, paraula, imatge</translation>
    </message>
    <message>
        <source>Video, imagen, palabra</source>
        <translation>Vídeo, imatge, paraula</translation>
    </message>
    <message>
        <source>Si no marca ninguna letra, se usan todas; si no marca ninguna categoría, se usan todas.</source>
        <translation>Si no marqueu cap lletra, s&apos;utilitzen totes; si no marqueu cap categoria, s&apos;utilitzen totes.</translation>
    </message>
    <message>
        <source>Configuración</source>
        <translation>Configuració</translation>
    </message>
    <message>
        <source>No se puede guardar la configuración</source>
        <translation>No es pot desar la configuració</translation>
    </message>
    <message>
        <source>La configuración no se ha guardado; se mantiene la anterior.</source>
        <translation>No s&apos;ha desat la configuració; es manté l&apos;anterior.</translation>
    </message>
    <message>
        <source>No hay palabras disponibles</source>
        <translation>No hi ha paraules disponibles</translation>
    </message>
    <message>
        <source>La configuración actual de letras y categorías hace que la lista de palabras disponibles esté vacía. Por favor revise su selección.</source>
        <translation>Amb la configuració actual de lletres i categories, la llista de paraules disponibles és buida. Reviseu la selecció.</translation>
    </message>
</context>
<context>
    <name>DataLocation</name>
    <message>
        <source>No se pudo copiar %1 en %2.</source>
        <translation>No s&apos;ha pogut copiar %1 a %2.</translation>
    </message>
    <message>
        <source>No se pudo crear la carpeta %1.</source>
        <translation>No s&apos;ha pogut crear la carpeta %1.</translation>
    </message>
</context>
<context>
    <name>Database</name>
    <message>
        <source>La base de datos es de solo lectura: los cambios no se guardarán.</source>
        <translation>La base de dades és només de lectura: els canvis no es desaran.</translation>
    </message>
    <message>
        <source>La base de datos está ocupada por otra copia del programa. Espere un momento e inténtelo de nuevo; no se ha guardado nada.</source>
        <translation>Una altra còpia del programa està fent servir la base de dades. Espereu un moment i torneu-ho a provar; no s&apos;ha desat res.</translation>
    </message>
</context>
<context>
    <name>HelpDialog</name>
    <message>
        <source>Ayuda de Quelvanto</source>
        <translation>Ajuda de Quelvanto</translation>
    </message>
    <message>
        <source>Cerrar</source>
        <translation>Tanca</translation>
    </message>
    <message>
        <source>Abrir en otro programa</source>
        <translation>Obre en un altre programa</translation>
    </message>
    <message>
        <source>Acerca de Quelvanto</source>
        <translation>Quant a Quelvanto</translation>
    </message>
    <message>
        <source>El manual de Quelvanto no se puede leer:
%1

Pida a quien instaló el programa que lo vuelva a instalar.</source>
        <translation>El manual de Quelvanto no es pot llegir:
%1

Demaneu a qui va instal·lar el programa que el torni a instal·lar.</translation>
    </message>
    <message>
        <source>No se encuentra el manual de Quelvanto (%1).

Pida a quien instaló el programa que lo vuelva a instalar.</source>
        <translation>No es troba el manual de Quelvanto (%1).

Demaneu a qui va instal·lar el programa que el torni a instal·lar.</translation>
    </message>
    <message>
        <source>No hay ningún programa para abrir el manual; puede leerlo aquí mismo.</source>
        <translation>No hi ha cap programa per a obrir el manual; el podeu llegir aquí mateix.</translation>
    </message>
</context>
<context>
    <name>InputDialog</name>
    <message>
        <source>Quelvanto - Usuarios</source>
        <translation>Quelvanto - Usuaris</translation>
    </message>
    <message>
        <source>Agregar</source>
        <translation>Afegeix</translation>
    </message>
    <message>
        <source>Eliminar</source>
        <translation>Elimina</translation>
    </message>
    <message>
        <source>Ingresar</source>
        <translation>Entra</translation>
    </message>
    <message>
        <source>Usuario seleccionado    </source>
        <translation>Usuari seleccionat    </translation>
    </message>
    <message>
        <source>Usuarios registrados    </source>
        <translation>Usuaris registrats    </translation>
    </message>
    <message>
        <source>Por favor seleccione un usuario.</source>
        <translation>Si us plau, seleccioneu un usuari.</translation>
    </message>
    <message>
        <source>El usuario %1 ya existe en el sistema.</source>
        <translation>L&apos;usuari %1 ja existeix al sistema.</translation>
    </message>
    <message>
        <source>El usuario %1 ha sido agregado al sistema.</source>
        <translation>L&apos;usuari %1 s&apos;ha afegit al sistema.</translation>
    </message>
    <message>
        <source>El usuario %1 no pudo ser agregado al sistema.</source>
        <translation>L&apos;usuari %1 no s&apos;ha pogut afegir al sistema.</translation>
    </message>
    <message>
        <source>El usuario %1 ha sido eliminado del sistema.</source>
        <translation>L&apos;usuari %1 s&apos;ha eliminat del sistema.</translation>
    </message>
    <message>
        <source>Debe seleccionar un usuario para poder cerrar esta ventana.</source>
        <translation>Heu de seleccionar un usuari per poder tancar aquesta finestra.</translation>
    </message>
    <message>
        <source>El nombre de usuario no puede tener más de %1 caracteres.</source>
        <translation>El nom d&apos;usuari no pot tenir més de %1 caràcters.</translation>
    </message>
    <message>
        <source>Eliminar usuario</source>
        <translation>Elimina l&apos;usuari</translation>
    </message>
    <message>
        <source>¿Eliminar al usuario %1 y su configuración?</source>
        <translation>Voleu eliminar l&apos;usuari %1 i la seva configuració?</translation>
    </message>
    <message numerus="yes">
        <source>%1 tiene un registro de progreso con %n actividades.
¿Eliminar también el registro? Si responde No, se conserva y puede verse en Progreso.</source>
        <translation>
            <numerusform>%1 té un registre de progrés amb %n activitat.
Voleu eliminar també el registre? Si responeu No, es conserva i es pot veure a Progrés.</numerusform>
            <numerusform>%1 té un registre de progrés amb %n activitats.
Voleu eliminar també el registre? Si responeu No, es conserva i es pot veure a Progrés.</numerusform>
        </translation>
    </message>
    <message>
        <source>El usuario %1 no pudo ser eliminado del sistema.</source>
        <translation>No s&apos;ha pogut eliminar l&apos;usuari %1 del sistema.</translation>
    </message>
    <message>
        <source>Ingrese todos los datos</source>
        <translation>Introduïu totes les dades</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Quelvanto</source>
        <translation>Quelvanto</translation>
    </message>
    <message>
        <source>Cerrar créditos</source>
        <translation>Tanca els crèdits</translation>
    </message>
    <message>
        <source>Base de datos de solo lectura</source>
        <translation>Base de dades només de lectura</translation>
    </message>
    <message>
        <source>No hay palabras disponibles</source>
        <translation>No hi ha paraules disponibles</translation>
    </message>
    <message>
        <source>La configuración actual de letras y categorías hace que la lista de palabras disponibles esté vacía. Por favor revise su selección.</source>
        <translation>Amb la configuració actual de lletres i categories, la llista de paraules disponibles és buida. Reviseu la selecció.</translation>
    </message>
</context>
<context>
    <name>MediaWidget</name>
    <message>
        <source>Letra: %1</source>
        <translation>Lletra: %1</translation>
    </message>
    <message>
        <source>Palabra escrita</source>
        <translation>Paraula escrita</translation>
    </message>
    <message>
        <source>Descripción</source>
        <translation>Descripció</translation>
    </message>
    <message>
        <source>Imagen</source>
        <translation>Imatge</translation>
    </message>
    <message>
        <source>Seña</source>
        <translation>Signe</translation>
    </message>
    <message>
        <source>Modulación</source>
        <translation>Vocalització</translation>
    </message>
    <message>
        <source>Cambiar</source>
        <translation>Canvia</translation>
    </message>
    <message>
        <source>Elegir</source>
        <translation>Tria</translation>
    </message>
    <message>
        <source>Actualizar</source>
        <translation>Actualitza</translation>
    </message>
    <message>
        <source>Agregar</source>
        <translation>Afegeix</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel·la</translation>
    </message>
    <message>
        <source>Editar palabra</source>
        <translation>Edita la paraula</translation>
    </message>
    <message>
        <source>Palabra nueva</source>
        <translation>Paraula nova</translation>
    </message>
    <message>
        <source>La descripción «%1» no puede usarse como nombre de la carpeta de la palabra: no debe estar en blanco, empezar con un punto, tener más de %2 caracteres ni contener «/», «\» o «..».</source>
        <translation>La descripció «%1» no es pot fer servir com a nom de la carpeta de la paraula: no pot ser buida, començar amb un punt, tenir més de %2 caràcters ni contenir «/», «\» o «..».</translation>
    </message>
    <message>
        <source>Sin vista previa</source>
        <translation>Sense previsualització</translation>
    </message>
    <message>
        <source>Elegir archivo</source>
        <translation>Trieu un fitxer</translation>
    </message>
    <message>
        <source>Archivos de imagen (*.png *.jpg *.jpeg)</source>
        <translation>Fitxers d&apos;imatge (*.png *.jpg *.jpeg)</translation>
    </message>
    <message>
        <source>Video (*.mpg *.avi *.mov *.mp4 *.webm)</source>
        <translation>Vídeo (*.mpg *.avi *.mov *.mp4 *.webm)</translation>
    </message>
    <message>
        <source>Campos vacíos en formulario.</source>
        <translation>Hi ha camps buits al formulari.</translation>
    </message>
    <message>
        <source>Por favor complete todos los ítems del formulario.</source>
        <translation>Completeu tots els camps del formulari.</translation>
    </message>
    <message>
        <source>La letra de la palabra no tiene una carpeta válida.</source>
        <translation>La lletra de la paraula no té una carpeta vàlida.</translation>
    </message>
    <message>
        <source>Descripción no válida.</source>
        <translation>La descripció no és vàlida.</translation>
    </message>
    <message>
        <source>Archivo no válido.</source>
        <translation>El fitxer no és vàlid.</translation>
    </message>
    <message>
        <source>El archivo %1 no existe o no puede leerse.</source>
        <translation>El fitxer %1 no existeix o no es pot llegir.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>No existe la carpeta de la letra %1.</source>
        <translation>No existeix la carpeta de la lletra %1.</translation>
    </message>
    <message>
        <source>La carpeta %1 no es una carpeta de palabra.</source>
        <translation>La carpeta %1 no és una carpeta de paraula.</translation>
    </message>
    <message>
        <source>Ya existe una palabra con la descripción %1 en la letra %2; no se ha cambiado nada.</source>
        <translation>Ja hi ha una paraula amb la descripció %1 a la lletra %2; no s&apos;ha canviat res.</translation>
    </message>
    <message>
        <source>No se pudo crear la carpeta %1.</source>
        <translation>No s&apos;ha pogut crear la carpeta %1.</translation>
    </message>
    <message>
        <source>No se pudo copiar el archivo %1.</source>
        <translation>No s&apos;ha pogut copiar el fitxer %1.</translation>
    </message>
    <message>
        <source>Se presentó un error con la palabra %1.</source>
        <translation>S&apos;ha produït un error amb la paraula %1.</translation>
    </message>
    <message>
        <source>Palabra editada.</source>
        <translation>Paraula editada.</translation>
    </message>
    <message>
        <source>La palabra %1 ha sido editada exitosamente.</source>
        <translation>La paraula %1 s&apos;ha editat correctament.</translation>
    </message>
    <message>
        <source>Palabra creada.</source>
        <translation>Paraula creada.</translation>
    </message>
    <message>
        <source>La palabra %1 ha sido creada exitosamente.</source>
        <translation>La paraula %1 s&apos;ha creat correctament.</translation>
    </message>
</context>
<context>
    <name>ProgressReport</name>
    <message>
        <source>Alumno</source>
        <translation>Alumne</translation>
    </message>
    <message>
        <source>Palabra</source>
        <translation>Paraula</translation>
    </message>
    <message>
        <source>Letra</source>
        <translation>Lletra</translation>
    </message>
    <message>
        <source>Intentos</source>
        <translation>Intents</translation>
    </message>
    <message>
        <source>Bien a la primera</source>
        <translation>Bé a la primera</translation>
    </message>
    <message>
        <source>Reveladas</source>
        <translation>Revelades</translation>
    </message>
    <message>
        <source>Vista en presentaciones</source>
        <translation>Vista en presentacions</translation>
    </message>
    <message>
        <source>Última vez</source>
        <translation>Última vegada</translation>
    </message>
    <message>
        <source>Video de señas</source>
        <translation>Vídeo de signes</translation>
    </message>
    <message>
        <source>Video de lectura labial</source>
        <translation>Vídeo de lectura labial</translation>
    </message>
    <message>
        <source>Deletreo con las manos</source>
        <translation>Lletrejat amb les mans</translation>
    </message>
    <message>
        <source>Imágenes Flus</source>
        <translation>Imatges Flus</translation>
    </message>
    <message>
        <source>Progreso de %1</source>
        <translation>Progrés de %1</translation>
    </message>
    <message>
        <source>Informe del %1</source>
        <translation>Informe del %1</translation>
    </message>
    <message>
        <source>Todavía no hay actividades registradas.</source>
        <translation>Encara no hi ha activitats registrades.</translation>
    </message>
    <message>
        <source>Por letra</source>
        <translation>Per lletra</translation>
    </message>
    <message>
        <source>Palabras</source>
        <translation>Paraules</translation>
    </message>
    <message>
        <source>Apoyos</source>
        <translation>Suports</translation>
    </message>
    <message>
        <source>Apoyo</source>
        <translation>Suport</translation>
    </message>
    <message>
        <source>Mostrado</source>
        <translation>Mostrat</translation>
    </message>
    <message>
        <source>Con ayuda</source>
        <translation>Amb ajuda</translation>
    </message>
    <message>
        <source>Por día</source>
        <translation>Per dia</translation>
    </message>
    <message>
        <source>Día</source>
        <translation>Dia</translation>
    </message>
</context>
<context>
    <name>ProgressWindow</name>
    <message>
        <source>Progreso</source>
        <translation>Progrés</translation>
    </message>
    <message>
        <source>Alumno eliminado (n.º %1)</source>
        <translation>Alumne eliminat (núm. %1)</translation>
    </message>
    <message>
        <source>Letra</source>
        <translation>Lletra</translation>
    </message>
    <message>
        <source>Palabras</source>
        <translation>Paraules</translation>
    </message>
    <message>
        <source>Intentos</source>
        <translation>Intents</translation>
    </message>
    <message>
        <source>% bien a la primera</source>
        <translation>% bé a la primera</translation>
    </message>
    <message>
        <source>Reveladas</source>
        <translation>Revelades</translation>
    </message>
    <message>
        <source>Apoyo</source>
        <translation>Suport</translation>
    </message>
    <message>
        <source>Mostrado en preguntas</source>
        <translation>Mostrat en preguntes</translation>
    </message>
    <message>
        <source>% con ayuda</source>
        <translation>% amb ajuda</translation>
    </message>
    <message>
        <source>Letras</source>
        <translation>Lletres</translation>
    </message>
    <message>
        <source>Evolución</source>
        <translation>Evolució</translation>
    </message>
    <message>
        <source>Apoyos</source>
        <translation>Suports</translation>
    </message>
    <message>
        <source>Exportar CSV...</source>
        <translation>Exporta en CSV...</translation>
    </message>
    <message>
        <source>Informe PDF...</source>
        <translation>Informe PDF...</translation>
    </message>
    <message>
        <source>Cerrar</source>
        <translation>Tanca</translation>
    </message>
    <message>
        <source>Alumno:</source>
        <translation>Alumne:</translation>
    </message>
    <message>
        <source>No hay alumnos.</source>
        <translation>No hi ha alumnes.</translation>
    </message>
    <message>
        <source>Esta base de datos no guarda el progreso de los alumnos.</source>
        <translation>Aquesta base de dades no desa el progrés dels alumnes.</translation>
    </message>
    <message>
        <source>Este alumno todavía no tiene actividades registradas.</source>
        <translation>Aquest alumne encara no té activitats registrades.</translation>
    </message>
    <message>
        <source>%1, %2, %3 % bien a la primera.</source>
        <translation>%1, %2, %3 % bé a la primera.</translation>
    </message>
    <message numerus="yes">
        <source>%n palabras practicadas</source>
        <translation>
            <numerusform>%n paraula practicada</numerusform>
            <numerusform>%n paraules practicades</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n preguntas</source>
        <translation>
            <numerusform>%n pregunta</numerusform>
            <numerusform>%n preguntes</numerusform>
        </translation>
    </message>
    <message>
        <source>Bien a la primera, por día (%)</source>
        <translation>Bé a la primera, per dia (%)</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <source>Progreso de %1</source>
        <translation>Progrés de %1</translation>
    </message>
    <message>
        <source>progreso-%1.csv</source>
        <translation>progres-%1.csv</translation>
    </message>
    <message>
        <source>Exportar CSV</source>
        <translation>Exporta en CSV</translation>
    </message>
    <message>
        <source>Hojas de cálculo (*.csv)</source>
        <translation>Fulls de càlcul (*.csv)</translation>
    </message>
    <message>
        <source>No se pudo guardar el archivo %1.</source>
        <translation>No s&apos;ha pogut desar el fitxer %1.</translation>
    </message>
    <message>
        <source>progreso-%1.pdf</source>
        <translation>progres-%1.pdf</translation>
    </message>
    <message>
        <source>Informe PDF</source>
        <translation>Informe PDF</translation>
    </message>
    <message>
        <source>Documentos PDF (*.pdf)</source>
        <translation>Documents PDF (*.pdf)</translation>
    </message>
</context>
<context>
    <name>ProgressWordsModel</name>
    <message>
        <source>Palabra</source>
        <translation>Paraula</translation>
    </message>
    <message>
        <source>Letra</source>
        <translation>Lletra</translation>
    </message>
    <message>
        <source>Intentos</source>
        <translation>Intents</translation>
    </message>
    <message>
        <source>Bien a la primera</source>
        <translation>Bé a la primera</translation>
    </message>
    <message>
        <source>Reveladas</source>
        <translation>Revelades</translation>
    </message>
    <message>
        <source>Vista en presentaciones</source>
        <translation>Vista en presentacions</translation>
    </message>
    <message>
        <source>Última vez</source>
        <translation>Última vegada</translation>
    </message>
</context>
<context>
    <name>Prompts</name>
    <message>
        <source>&amp;Sí</source>
        <translation>&amp;Sí</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;No</translation>
    </message>
</context>
<context>
    <name>StageView</name>
    <message>
        <source>Escribe una letra</source>
        <translation>Escriu una lletra</translation>
    </message>
</context>
</TS>
